#include "commands/drop.h"

#include "commands/operation.h"
#include "myvariable/myvariable.h"

namespace tarvex::operation {

namespace {

class NewDropTarget : public operations::DropTarget
{
public:
    bool idle() const override { return myvariable::get_state_button() && myvariable::get_anbroidstatus(); }
    bool ready() override { return handlerready(); }
    void hold() override { myvariable::set_state_button(false); }
    operations::Reporter &reporter() override { return operation::reporter(); }
    void release() override { myvariable::set_state_button(true); }
};

} // namespace

operations::DropTarget &droptarget()
{
    static NewDropTarget instance;
    return instance;
}

} // namespace tarvex::operation

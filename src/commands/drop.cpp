#include "commands/drop.h"

#include "commands/handler.h"
#include "myvariable/myvariable.h"

namespace tarvex::handler {

namespace {

class NewDropTarget : public operations::DropTarget
{
public:
    bool idle() const override { return myvariable::get_state_button(); }
    bool connected() const override { return myvariable::get_anbroidstatus(); }
    bool ready() override { return handlerready(); }
    void hold() override { myvariable::set_state_button(false); }
    operations::Reporter &reporter() override { return handler::reporter(); }
    void release() override { myvariable::set_state_button(true); }
};

} // namespace

operations::DropTarget &droptarget()
{
    static NewDropTarget instance;
    return instance;
}

} // namespace tarvex::handler

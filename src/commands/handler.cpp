#include "commands/handler.h"

#include "myfunction/msgbox.h"
#include "myvariable/myvariable.h"
#include "operations/texts.h"
#include "platform/InputGuard.h"
#include "platform/Workers.h"

namespace tarvex::handler {

namespace {

class NewReporter : public operations::Reporter
{
public:
    QString serial() const override { return myvariable::get_connecting_serial(); }
    void record(const operations::Operation &, const operations::Outcome &outcome) override
    {
        if (!outcome.log.isEmpty())
            myvariable::add_log(outcome.log);
    }
    void release(const operations::Operation &operation) override
    {
        if (operation.fastboot)
            platform::InputGuard::lower();
        else
            myvariable::set_state_button(true);
    }
};

} // namespace

operations::Reporter &reporter()
{
    static NewReporter instance;
    return instance;
}

bool handlerready()
{
    if (!myvariable::get_state_button())
        return false;
    if (!myvariable::get_anbroidstatus()) {
        myfunction::msgbox_showwarning(operations::texts::notconnected);
        return false;
    }
    return true;
}

void startworker(const QString &name, std::function<void()> worker)
{
    myvariable::set_state_button(false);
    platform::workers().start(name, [worker = std::move(worker)] {
        worker();
        myvariable::set_state_button(true);
    });
}

void press(operations::Op op, std::function<void(const QString &)> worker, const QString &packagename)
{
    const operations::Operation &operation = operations::operation(op);
    if (!handlerready())
        return;
    const std::optional<QString> value = operations::ask(operation, reporter(), packagename);
    if (!value)
        return;
    myvariable::set_state_button(false);
    operations::start(operation, [worker = std::move(worker), value = *value] { worker(value); });
}

void work(operations::Op op, const QString &value)
{
    operations::work(operations::operation(op), value, reporter());
}

void pressfastboot(operations::Op op)
{
    const operations::Operation &operation = operations::operation(op);
    platform::InputGuard::raise();
    operations::start(operation, [&operation] { operations::fastboot(operation, reporter()); });
}

} // namespace tarvex::handler

#include "classic/operations.h"

#include "classic/features.h"
#include "classic/keys.h"
#include "classic/power.h"
#include "classic/report.h"
#include "classic/state.h"
#include "operations/texts.h"
#include "platform/InputGuard.h"

#include <optional>

namespace tarvex::classic {

using operations::Op;
using operations::Operation;

namespace {

// How the classic front-end guards one operation: the button whose state its handler tests (before or after
// the connection test), the buttons disabled until its worker's last step, and its public worker.
struct Guard
{
    Op op;
    std::optional<Button> own;
    bool ownfirst;
    QList<Button> disabled;
    void (*worker)(const QString &value);
};

// clang-format off
const Guard &guard(Op op)
{
    static const Guard guards[] = {
        {Op::Install, Button::apk_button, true, {Button::apk_button}, [](const QString &v) { nowinstallapp(v); }},
        {Op::Push, Button::pushfile_button, true, {Button::pushfile_button}, [](const QString &v) { nowpushfile(v); }},
        {Op::Nonmarket, std::nullopt, false, {}, [](const QString &) { nownonmarketapp(); }},
        {Op::Opensetting, std::nullopt, false, {}, [](const QString &) { nowopensetting(); }},
        {Op::Shutdown, Button::shutdown_button, false, powerbuttons, [](const QString &) { nowshutdown(); }},
        {Op::Reboot, Button::reboot_button, false, powerbuttons, [](const QString &) { nowreboot(); }},
        {Op::Bootloader, Button::bootloader_button, false, powerbuttons, [](const QString &) { nowbootloader(); }},
        {Op::Recovery, Button::recovery_button, false, powerbuttons, [](const QString &) { nowrecovery(); }},
        {Op::Backkey, std::nullopt, false, {}, [](const QString &) { nowbackkey(); }},
        {Op::Homekey, std::nullopt, false, {}, [](const QString &) { nowhomekey(); }},
        {Op::Applistkey, std::nullopt, false, {}, [](const QString &) { nowapplistkey(); }},
        {Op::Powerkey, std::nullopt, false, {}, [](const QString &) { nowpowerkey(); }},
    };
    for (const Guard &g : guards)
        if (g.op == op)
            return g;
    static const Guard none{op, std::nullopt, false, {}, nullptr};
    return none;
}
// clang-format on

// The status line back to idle at the worker's end, for an operation that keeps its text until then.
void idleatend(const Operation &operation)
{
    if (!operation.classicstatus.isEmpty() && operation.classicidleatend)
        changestatus(operations::texts::idle);
}

class ClassicReporter : public operations::Reporter
{
public:
    QString serial() const override { return get_deviceserial(); }
    void ended(const Operation &operation) override
    {
        if (!operation.classicstatus.isEmpty() && !operation.classicidleatend)
            changestatus(operations::texts::idle);
    }
    void record(const Operation &, const operations::Outcome &outcome) override
    {
        const QString &entry = outcome.classiclog.isEmpty() ? outcome.log : outcome.classiclog;
        if (!entry.isEmpty())
            addlog(entry);
    }
    bool recordsfirst(const Operation &operation, bool ok) const override
    {
        return !ok && operation.classicrecordsfirst;
    }
    void release(const Operation &operation) override
    {
        // Recovery flashing runs on a worker of its own, unguarded; the other fastboot operations are guarded.
        if (operation.fastboot && operation.op != Op::Flashrecovery)
            platform::InputGuard::lower();
        idleatend(operation);
        if (const QList<Button> &disabled = guard(operation.op).disabled; !disabled.isEmpty())
            setbuttonsenabled(disabled, true);
    }
    void nofile(const Operation &) override { addlog(operations::texts::nofilechosen); }
};

bool ownbuttonenabled(const Guard &g)
{
    return !g.own || buttonenabled(*g.own);
}

// The buttons of the operations a drop runs: a drop waits for both, and holds both until its last file's end.
const QList<Button> dropbuttons = {Button::apk_button, Button::pushfile_button};

bool dropbuttonsenabled()
{
    return buttonenabled(Button::apk_button) && buttonenabled(Button::pushfile_button);
}

// Files dropped on the main window: taken while neither an install nor a transfer runs (nor a connection
// helper, which holds their buttons). Each file shows its operation's status text until its end.
class ClassicDropTarget : public operations::DropTarget
{
public:
    bool idle() const override { return dropbuttonsenabled(); }
    bool connected() const override { return get_androidstatus(); }
    bool ready() override
    {
        if (!dropbuttonsenabled())
            return false;
        if (!get_androidstatus()) {
            msgbox_showwarning(operations::texts::notconnected);
            return false;
        }
        return true;
    }
    void hold() override { setbuttonsenabled(dropbuttons, false); }
    operations::Reporter &reporter() override { return classic::reporter(); }
    void starting(const Operation &operation) override
    {
        if (!operation.classicstatus.isEmpty())
            changestatus(operation.classicstatus);
    }
    void ended(const Operation &operation) override { idleatend(operation); }
    void release() override { setbuttonsenabled(dropbuttons, true); }
};

} // namespace

operations::Reporter &reporter()
{
    static ClassicReporter instance;
    return instance;
}

void press(Op op)
{
    const Operation &operation = operations::operation(op);
    const Guard &g = guard(op);
    if (g.ownfirst && !ownbuttonenabled(g))
        return;
    if (!get_androidstatus()) {
        msgbox_showwarning(operations::texts::notconnected);
        return;
    }
    if (!g.ownfirst && !ownbuttonenabled(g))
        return;
    const std::optional<QString> value = operations::ask(operation, reporter());
    if (!value)
        return;
    if (!operation.classicstatus.isEmpty())
        changestatus(operation.classicstatus);
    if (!g.disabled.isEmpty())
        setbuttonsenabled(g.disabled, false);
    operations::start(operation, [worker = g.worker, value = *value] { worker(value); });
}

operations::DropTarget &droptarget()
{
    static ClassicDropTarget instance;
    return instance;
}

void work(Op op, const QString &value)
{
    operations::work(operations::operation(op), value, reporter());
}

void pressfastboot(Op op)
{
    const Operation &operation = operations::operation(op);
    platform::InputGuard::raise();
    operations::start(operation, [&operation] { operations::fastboot(operation, reporter()); });
}

} // namespace tarvex::classic

#include "commands/operation.h"

#include "myfunction/msgbox.h"
#include "myvariable/myvariable.h"
#include "platform/Workers.h"

namespace tarvex::operation {

bool handlerready()
{
    if (!myvariable::get_state_button())
        return false;
    if (!myvariable::get_anbroidstatus()) {
        myfunction::msgbox_showwarning(QStringLiteral("接続されていないため実行できません"));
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

void report(bool ok, const Texts &texts)
{
    if (ok) {
        if (!texts.successBox.isEmpty())
            myfunction::msgbox_showinfo(texts.successBox);
        myvariable::add_log(texts.successLog);
        return;
    }
    if (texts.failureIsInfo)
        myfunction::msgbox_showinfo(texts.failureBox);
    else
        myfunction::msgbox_showerror(texts.failureBox);
    myvariable::add_log(texts.failureLog);
}

bool runandreport(const platform::Command &command, const Texts &texts)
{
    const bool ok = platform::ProcessRunner::run(command).ok();
    report(ok, texts);
    return ok;
}

} // namespace tarvex::operation

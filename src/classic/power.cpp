#include "classic/power.h"

#include "classic/report.h"
#include "classic/state.h"
#include "commands/adbcommands.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QThread>

namespace tarvex::classic {

using adbcommands::Reboot;

namespace {

struct PowerRow
{
    Reboot target;
    Button button;
    QString worker;
    QString question; // empty: none
    QString status;
    QString successBox;
    QString failureBox;
    QString successLog;
    QString failureLog;
};

const PowerRow &row(Reboot target)
{
    static const PowerRow rows[] = {
        {Reboot::Shutdown,
         Button::shutdown_button,
         QStringLiteral("nowshutdown"),
         {},
         QStringLiteral("シャットダウン中"),
         QStringLiteral("正常にシャットダウンしました"),
         QStringLiteral("シャットダウンができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
         QStringLiteral("シャットダウン成功"),
         QStringLiteral("シャットダウン失敗")},
        {Reboot::Normal,
         Button::reboot_button,
         QStringLiteral("nowreboot"),
         {},
         QStringLiteral("再起動中"),
         QStringLiteral("再起動に成功しました"),
         QStringLiteral(
             "再起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
         QStringLiteral("再起動成功"),
         QStringLiteral("再起動失敗")},
        {Reboot::Bootloader, Button::bootloader_button, QStringLiteral("nowbootloader"),
         QStringLiteral("この機能はブートローラが起動できる端末で実行してください。ブートローラの起動ができない端末で実行するとフリーズする可能性があります。"),
         QStringLiteral("再起動中"), QStringLiteral("ブートローダーの起動に成功しました"),
         QStringLiteral("ブートローダーの起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
         QStringLiteral("ブートローダーの起動成功"), QStringLiteral("ブートローダーの起動失敗")},
        {Reboot::Recovery, Button::recovery_button, QStringLiteral("nowrecovery"),
         QStringLiteral("この機能はリカバリーモードが起動できる端末で実行してください。リカバリーモードの起動ができない端末で実行するとフリーズする可能性があります。"),
         QStringLiteral("再起動中"), QStringLiteral("リカバリーモードの起動に成功しました"),
         QStringLiteral("リカバリーモードの起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
         QStringLiteral("リカバリーモードの起動成功"), QStringLiteral("リカバリーモードの起動失敗")},
    };
    return rows[static_cast<int>(target)];
}

void nowpower(const PowerRow &power)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    const platform::Command command = adbcommands::reboot(power.target);
    const bool ok = adbcommands::succeeded(command, platform::ProcessRunner::run(command));
    changestatus(QStringLiteral("待機中")); // before the result box
    if (ok)
        msgbox_showinfo(power.successBox);
    else
        msgbox_showerror(power.failureBox);
    addlog(ok ? power.successLog : power.failureLog);
    setbuttonsenabled(powerbuttons, true);
}

void power(Reboot target)
{
    const PowerRow &power = row(target);
    if (!get_androidstatus()) {
        msgbox_showwarning(QStringLiteral("接続されていないため実行できません"));
        return;
    }
    if (!buttonenabled(power.button))
        return;
    if (!power.question.isEmpty() && !msgbox_askretrycancel(power.question))
        return;
    platform::workers().start(power.worker, [&power] { nowpower(power); });
    setbuttonsenabled(powerbuttons, false);
    changestatus(power.status);
}

} // namespace

void shutdown()
{
    power(Reboot::Shutdown);
}
void reboot()
{
    power(Reboot::Normal);
}
void bootloader()
{
    power(Reboot::Bootloader);
}
void recovery()
{
    power(Reboot::Recovery);
}

void nowshutdown()
{
    nowpower(row(Reboot::Shutdown));
}
void nowreboot()
{
    nowpower(row(Reboot::Normal));
}
void nowbootloader()
{
    nowpower(row(Reboot::Bootloader));
}
void nowrecovery()
{
    nowpower(row(Reboot::Recovery));
}

} // namespace tarvex::classic

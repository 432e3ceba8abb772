#include "commands/fastboot.h"

#include "commands/adbcommands.h"
#include "commands/operation.h"
#include "myfunction/devicecheck.h"
#include "myfunction/msgbox.h"
#include "platform/Dialogs.h"

namespace tarvex::fastboot {

using platform::ProcessRunner;

namespace {

enum class Action { Boot, RebootBootloader, Unlock };

// One fastboot action: its command, the question asked first (empty: none), and its report, whose
// failures are told in information boxes.
struct Row
{
    Action action;
    platform::Command (*command)();
    QString question;
    operation::Texts texts;
};

const Row &row(Action action)
{
    static const Row rows[] = {
        {Action::Boot,
         adbcommands::fastboot::reboot,
         {},
         {QStringLiteral("Androidの起動に成功しました"), QStringLiteral("Androidの起動成功"),
          QStringLiteral("Androidの起動に失敗しました"), QStringLiteral("Androidの起動失敗"), true}},
        {Action::RebootBootloader,
         adbcommands::fastboot::rebootbootloader,
         {},
         {QStringLiteral("ブートローダの再起動に成功しました"), QStringLiteral("ブートローダの再起動成功"),
          QStringLiteral("ブートローダの再起動に失敗しました"), QStringLiteral("ブートローダの再起動失敗"), true}},
        {Action::Unlock,
         adbcommands::fastboot::flashingunlock,
         QStringLiteral("ブートローダのアンロックを行うとデータが完全初期化されます。自己責任の上実行してください。"),
         {QStringLiteral("実行成功しました。端末の指示にしたがってブートローダのアンロックをしてください。"),
          QStringLiteral("ブートローダのアンロック成功"), QStringLiteral("実行失敗しました。"),
          QStringLiteral("ブートローダのアンロック失敗"), true}},
    };
    for (const Row &r : rows)
        if (r.action == action)
            return r;
    Q_UNREACHABLE();
}

// Every operation's first step: false, after the error box, when no device is in bootloader mode.
bool bootloaderready()
{
    if (myfunction::fastboot_devicecheck())
        return true;
    myfunction::msgbox_showerror(
        QStringLiteral("ブートローダが起動されていません。起動してから再度実行してください。"));
    return false;
}

void perform(Action action)
{
    if (!bootloaderready())
        return;
    const Row &r = row(action);
    if (!r.question.isEmpty() && !myfunction::msgbox_askretrycancel(r.question))
        return;
    operation::runandreport(r.command(), r.texts);
}

} // namespace

void boot_android()
{
    perform(Action::Boot);
}
void reboot_bootloader()
{
    perform(Action::RebootBootloader);
}
void bootloader_unlock()
{
    perform(Action::Unlock);
}
// The "(OEM)" entry runs the same command line, with the same question and texts.
void bootloader_unlock_oem()
{
    perform(Action::Unlock);
}

// Flashing reports its failure in an error box and records no history entry.
void writerecovery()
{
    if (!bootloaderready())
        return;
    const QString path = platform::dialogs().openFile(
        {QStringLiteral("ファイルを選択"), QStringLiteral("img file"), QStringLiteral("*.img"), QStringLiteral("./")});
    if (path.isEmpty()) {
        myfunction::msgbox_showwarning(QStringLiteral("ファイルが選択されていません"));
        return;
    }
    if (ProcessRunner::run(adbcommands::fastboot::flashrecovery(path)).ok())
        myfunction::msgbox_showinfo(QStringLiteral("書き込みに成功しました"));
    else
        myfunction::msgbox_showerror(QStringLiteral("書き込みに失敗しました"));
}

} // namespace tarvex::fastboot

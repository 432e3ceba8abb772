#include "classic/features.h"

#include "classic/report.h"
#include "classic/state.h"
#include "commands/adbcommands.h"
#include "platform/Dialogs.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

namespace tarvex::classic {

using platform::Command;
using platform::ProcessRunner;

namespace {

struct Texts
{
    QString successBox; // empty: a success shows no box
    QString successLog;
    QString failureBox;
    QString failureLog;
};

bool connected()
{
    if (get_androidstatus())
        return true;
    msgbox_showwarning(QStringLiteral("接続されていないため実行できません"));
    return false;
}

// The file-open dialog of install and send-a-file; a cancelled dialog is told and recorded.
QString choosefile(const QString &filterName, const QString &filterPattern)
{
    const QString path = platform::dialogs().openFile(
        {QStringLiteral("ファイルを選択"), filterName, filterPattern, QDir::currentPath()});
    if (path.isEmpty()) {
        msgbox_showwarning(QStringLiteral("ファイルを選択してください"));
        addlog(QStringLiteral("ファイルが選択されていません"));
    }
    return path;
}

bool runcommand(const Command &command)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    return adbcommands::succeeded(command, ProcessRunner::run(command));
}

// The box of the outcome, then, once it is dismissed, its history entry.
void runandreport(const Command &command, const Texts &texts)
{
    if (runcommand(command)) {
        if (!texts.successBox.isEmpty())
            msgbox_showinfo(texts.successBox);
        addlog(texts.successLog);
    } else {
        msgbox_showerror(texts.failureBox);
        addlog(texts.failureLog);
    }
}

} // namespace

void installapp()
{
    if (!buttonenabled(Button::apk_button) || !connected())
        return;
    const QString path = choosefile(QStringLiteral("apk file"), QStringLiteral("*.apk"));
    if (path.isEmpty())
        return;
    changestatus(QStringLiteral("インストール中"));
    platform::workers().start(QStringLiteral("nowinstallapp"), [path] { nowinstallapp(path); });
    setbuttonsenabled({Button::apk_button}, false);
}

void nowinstallapp(const QString &apkfile)
{
    runandreport(adbcommands::install(apkfile),
                 {QStringLiteral("インストールが完了しました"), QStringLiteral("インストール完了"),
                  QStringLiteral("インストールに失敗しました。インストールできないアプリか、すでにインストールされているか、または接続が切断されている可能性があります。"),
                  QStringLiteral("インストール失敗")});
    changestatus(QStringLiteral("待機中"));
    setbuttonsenabled({Button::apk_button}, true);
}

void pushfile()
{
    if (!buttonenabled(Button::pushfile_button) || !connected())
        return;
    if (!msgbox_askretrycancel(
            QStringLiteral("パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります。送信する際は、パスに日本語が含まれていないか確認してからファイルの選択をしてください。")))
        return;
    // "all file" lists every file (any extension, ".*"); in the dialog's wildcards that is "*".
    const QString path = choosefile(QStringLiteral("all file"), QStringLiteral("*"));
    if (path.isEmpty())
        return;
    changestatus(QStringLiteral("転送中"));
    platform::workers().start(QStringLiteral("nowpushfile"), [path] { nowpushfile(path); });
    setbuttonsenabled({Button::pushfile_button}, false);
}

void nowpushfile(const QString &pullfile)
{
    runandreport(adbcommands::push(pullfile),
                 {QStringLiteral("/sdcard/にファイルを転送しました"), QStringLiteral("ファイル転送成功"),
                  QStringLiteral("ファイル転送に失敗しました。接続が切断されている可能性があります。"),
                  QStringLiteral("ファイル転送失敗")});
    changestatus(QStringLiteral("待機中"));
    setbuttonsenabled({Button::pushfile_button}, true);
}

void nonmarketapp()
{
    if (!connected())
        return;
    if (!msgbox_askretrycancel(QStringLiteral("androidのバージョンによって機能しない場合があります。よろしいですか？")))
        return;
    platform::workers().start(QStringLiteral("nownonmarketapp"), [] { nownonmarketapp(); });
}

void nownonmarketapp()
{
    runandreport(adbcommands::nonmarket(),
                 {QStringLiteral("提供元不明アプリの設定を有効にしました"), QStringLiteral("設定変更完了"),
                  QStringLiteral("提供元不明アプリの設定を有効にできませんでした。"), QStringLiteral("設定変更失敗")});
}

void opensetting()
{
    if (!connected())
        return;
    changestatus(QStringLiteral("実行中"));
    platform::workers().start(QStringLiteral("nowopensetting"), [] { nowopensetting(); });
}

void nowopensetting()
{
    if (runcommand(adbcommands::opensettings())) {
        addlog(QStringLiteral("設定を開きました"));
    } else {
        // Here the history entry comes before the box.
        addlog(QStringLiteral("設定を開けませんでした"));
        msgbox_showerror(QStringLiteral("端末に接続できません。接続が切断されている可能性があります。"));
    }
    changestatus(QStringLiteral("待機中"));
}

} // namespace tarvex::classic

#include "commands/feature.h"

#include "commands/adbcommands.h"
#include "commands/operation.h"
#include "myfunction/msgbox.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QThread>

#include <optional>

namespace tarvex::feature {

using platform::Command;
using platform::Dialogs;

namespace {

enum Op { Install, Push, Nonmarket, Opensetting, Uninstall, Forceuninstall, Forcedisable };

// One operation. Its handler asks, after the busy and connection tests and in this order: the package
// name, the question, the file. Its worker runs the command on the path or package name and reports.
struct Row
{
    QString worker;                           // the worker's name, given to its thread
    void (*start)(const QString &value);      // the worker
    bool packagename;                         // an empty package name is refused
    QString question;                         // retry/cancel question; empty: none
    std::optional<Dialogs::FileRequest> file; // file-open dialog; none: no file
    Command (*command)(const QString &value);
    operation::Texts texts;
};

Dialogs::FileRequest fileRequest(const QString &filterName, const QString &filterPattern)
{
    return {QStringLiteral("ファイルを選択"), filterName, filterPattern, QStringLiteral("./")};
}

const Row &row(Op op)
{
    static const Row rows[] = {
        {QStringLiteral("nowinstallapp"),
         nowinstallapp,
         false,
         {},
         fileRequest(QStringLiteral("apk file"), QStringLiteral("*.apk")),
         adbcommands::install,
         {QStringLiteral("インストールが完了しました"), QStringLiteral("インストール成功"),
          QStringLiteral(
              "インストールに失敗しました。インストールできないアプリか、すでにインストールされているか、または接続が切断されている可能性があります。"),
          QStringLiteral("インストール失敗")}},
        // "*" is the pattern that lists every file.
        {QStringLiteral("nowpushfile"),
         nowpushfile,
         false,
         QStringLiteral(
             "パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります。送信する際は、パスに日本語が含まれていないか確認してからファイルの選択をしてください。"),
         fileRequest(QStringLiteral("all file"), QStringLiteral("*")),
         adbcommands::push,
         {QStringLiteral("/sdcard/にファイルを転送しました"), QStringLiteral("ファイル転送成功"),
          QStringLiteral("ファイル転送に失敗しました。接続が切断されている可能性があります。"),
          QStringLiteral("ファイル転送失敗")}},
        {QStringLiteral("nownonmarketapp"),
         [](const QString &) { nownonmarketapp(); },
         false,
         QStringLiteral("androidのバージョンによって機能しない場合があります。よろしいですか？"),
         std::nullopt,
         [](const QString &) { return adbcommands::nonmarket(); },
         {QStringLiteral("提供元不明アプリの設定を有効にしました"), QStringLiteral("端末の設定の変更成功"),
          QStringLiteral("提供元不明アプリの設定を有効にできませんでした。"), QStringLiteral("端末の設定の変更失敗")}},
        // A successful opening of Settings shows no box.
        {QStringLiteral("nowopensetting"),
         [](const QString &) { nowopensetting(); },
         false,
         {},
         std::nullopt,
         [](const QString &) { return adbcommands::opensettings(); },
         {QString(), QStringLiteral("設定を開きました"),
          QStringLiteral("端末に接続できません。接続が切断されている可能性があります。"),
          QStringLiteral("設定を開けませんでした")}},
        {QStringLiteral("nowuninstallapp"),
         nowuninstallapp,
         true,
         {},
         std::nullopt,
         adbcommands::uninstall,
         {QStringLiteral("アンインストールが完了しました"), QStringLiteral("アンインストール成功"),
          QStringLiteral(
              "アンインストールに失敗しました。アンインストールできないアプリか、すでにアンインストールされているか、パッケージ名が間違っているか、または接続が切断されている可能性があります。"),
          QStringLiteral("アンインストール失敗")}},
        {QStringLiteral("forcenowuninstallapp"),
         forcenowuninstallapp,
         true,
         QStringLiteral("この動作は完全自己責任です。"),
         std::nullopt,
         adbcommands::forceuninstall,
         {QStringLiteral("強制アンインストールが完了しました"), QStringLiteral("強制アンインストール成功"),
          QStringLiteral(
              "強制アンインストールに失敗しました。アンインストールできないアプリか、すでにアンインストールされているか、パッケージ名が間違っているか、または接続が切断されている可能性があります。"),
          QStringLiteral("強制アンインストール失敗")}},
        {QStringLiteral("forcenowdisableapp"),
         forcenowdisableapp,
         true,
         QStringLiteral("この動作は完全自己責任です。"),
         std::nullopt,
         adbcommands::disableuser,
         {QStringLiteral("強制無効化が完了しました"), QStringLiteral("強制無効化成功"),
          QStringLiteral(
              "強制無効化に失敗しました。無効化できないアプリか、すでに無効化されているか、パッケージ名が間違っているか、または接続が切断されている可能性があります。"),
          QStringLiteral("強制無効化失敗")}},
    };
    return rows[op];
}

// The handler: the first step that refuses ends it; when every step passes, the worker starts.
void press(Op op, const QString &packagename = {})
{
    const Row &r = row(op);
    if (!operation::handlerready())
        return;
    if (r.packagename && packagename.isEmpty()) {
        myfunction::msgbox_showwarning(QStringLiteral("パッケージ名を入力してください"));
        return;
    }
    if (!r.question.isEmpty() && !myfunction::msgbox_askretrycancel(r.question))
        return;
    QString value = packagename;
    if (r.file) {
        value = platform::dialogs().openFile(*r.file);
        if (value.isEmpty()) {
            myfunction::msgbox_showwarning(QStringLiteral("ファイルを選択してください"));
            return;
        }
    }
    operation::startworker(r.worker, [start = r.start, value] { start(value); });
}

// The worker: the package operations' verdict also reads the output, since adb may exit 0 after a failure.
void work(Op op, const QString &value)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    const Row &r = row(op);
    const Command command = r.command(value);
    operation::report(adbcommands::succeeded(command, platform::ProcessRunner::run(command)), r.texts);
}

} // namespace

void installapp()
{
    press(Install);
}
void nowinstallapp(const QString &apkfile)
{
    work(Install, apkfile);
}

void pushfile()
{
    press(Push);
}
void nowpushfile(const QString &pullfile)
{
    work(Push, pullfile);
}

void nonmarketapp()
{
    press(Nonmarket);
}
void nownonmarketapp()
{
    work(Nonmarket, {});
}

void opensetting()
{
    press(Opensetting);
}
void nowopensetting()
{
    work(Opensetting, {});
}

void uninstallapp(const QString &packagename)
{
    press(Uninstall, packagename);
}
void nowuninstallapp(const QString &packagename)
{
    work(Uninstall, packagename);
}

void forceuninstallapp(const QString &packagename)
{
    press(Forceuninstall, packagename);
}
void forcenowuninstallapp(const QString &packagename)
{
    work(Forceuninstall, packagename);
}

void forcedisableapp(const QString &packagename)
{
    press(Forcedisable, packagename);
}
void forcenowdisableapp(const QString &packagename)
{
    work(Forcedisable, packagename);
}

} // namespace tarvex::feature

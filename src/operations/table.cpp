/*
 * Holds the fixed table that describes the operations: the worker's name, the question, the file
 * dialog, the command, and the boxes and log texts for success and failure. Nothing runs here. A
 * caller passes an Op to operation(), gets its row, and asks the question and does the work from
 * it, as runfiles() does for dropped files through agreed() and work(). The position of a row is
 * its key, so the table and the Op enum must change together. stoppedoutcome() stands beside the
 * table because its result does not depend on the operation.
 */
#include "operations/table.h"

#include "adbcommands/adbcommands.h"
#include "operations/bundle.h"
#include "operations/texts.h"

namespace tarvex::operations {

using adbcommands::Key;
using adbcommands::Reboot;
using platform::Command;
using platform::Dialogs;

namespace {

// The second filter stays empty for a dialog that offers one kind of file; Install alone passes
// one, for app bundles. The filter concerns only the dialog: a dropped file reaches its row
// through dropoperation() without passing here, so what a drop installs is decided there.
Dialogs::FileRequest filerequest(const QString &filterName, const QString &filterPattern,
                                 const QString &secondName = {}, const QString &secondPattern = {})
{
    // Filled by position, so the order here must match the members of FileRequest. The start
    // folder is relative and so follows the program's current directory.
    return {texts::filedialogtitle, filterName, filterPattern, QStringLiteral("./"), secondName, secondPattern};
}

// A press of one navigation key: a success shows no box, every failure the same error box.
Outcome keysuccess(const QString &log, const QString &classiclog)
{
    // The empty text goes with Box::None. The two log texts stay apart because the same press is
    // worded in two ways: for the back key, 戻るボタン動作成功 and, as the classic text, バックボタン実行成功.
    return {Box::None, {}, log, classiclog};
}
Outcome keyfailure(const QString &log, const QString &classiclog)
{
    // The text can only suggest a lost connection, since none of the key rows sets a .reason
    // function that would read adb's own words.
    return {Box::Error, QStringLiteral("正常に処理できませんでした。接続が切断されている可能性があります。"), log,
            classiclog};
}

// clang-format off
const Operation *table()
{
    // These three texts are shared between rows: ownrisk by Forceuninstall and Forcedisable,
    // rebooting by Reboot, Bootloader and Recovery, running by Opensetting and the four navigation
    // keys. A change here reaches all of those rows. The rows take copies, so they do not depend
    // on these locals once the call has ended.
    const QString ownrisk = QStringLiteral("この動作は完全自己責任です。");
    const QString rebooting = QStringLiteral("再起動中");
    const QString running = QStringLiteral("実行中");
    // Rows stand in the order of Op, counted from zero: Install 0, Push 1, Restore 8,
    // Flashrecovery 20. A new row therefore goes at its Op's place. Initialisers must follow the
    // order in which Operation declares its members, and a member left out takes its default. Each
    // command takes one string: the file's path in rows with .file, the package name in rows with
    // .packagename. Rows that need neither wrap their adb call in a lambda that ignores the
    // argument, so that every row is called in the same way.
    static const Operation rows[] = {
        {.op = Op::Install, .worker = QStringLiteral("nowinstallapp"), .file = filerequest(QStringLiteral("apk file"), QStringLiteral("*.apk"), texts::bundlefilter, bundle::patterns()), .nofile = texts::choosefile,
         .command = adbcommands::install,
         .success = {Box::Info, QStringLiteral("インストールが完了しました"), QStringLiteral("インストール成功"),
                     QStringLiteral("インストール完了")},
         .failure = {Box::Error, QStringLiteral("インストールに失敗しました。インストールできないアプリか、すでにインストールされているか、または接続が切断されている可能性があります。"),
                     QStringLiteral("インストール失敗")},
         .reason = adbcommands::installfailure, .classicstatus = QStringLiteral("インストール中"),
         .watch = Watch::Install, .stopquestion = QStringLiteral("インストールを中止しますか?")},
        // "all file" lists every file (any extension, ".*"); in the dialog's wildcards that is "*".
        {.op = Op::Push, .worker = QStringLiteral("nowpushfile"), .question = QStringLiteral("パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります。送信する際は、パスに日本語が含まれていないか確認してからファイルの選択をしてください。"),
         .file = filerequest(QStringLiteral("all file"), QStringLiteral("*")), .nofile = texts::choosefile,
         .command = adbcommands::push,
         .success = {Box::Info, QStringLiteral("/sdcard/にファイルを転送しました"), QStringLiteral("ファイル転送成功")},
         .failure = {Box::Error, QStringLiteral("ファイル転送に失敗しました。接続が切断されている可能性があります。"),
                     QStringLiteral("ファイル転送失敗")},
         .reason = adbcommands::pushfailure, .classicstatus = QStringLiteral("転送中"),
         .watch = Watch::Push, .stopquestion = QStringLiteral("ファイル転送を中止しますか?")},
        {.op = Op::Nonmarket, .worker = QStringLiteral("nownonmarketapp"), .question = QStringLiteral("androidのバージョンによって機能しない場合があります。よろしいですか？"),
         .command = [](const QString &) { return adbcommands::nonmarket(); },
         .success = {Box::Info, QStringLiteral("提供元不明アプリの設定を有効にしました"),
                     QStringLiteral("端末の設定の変更成功"), QStringLiteral("設定変更完了")},
         .failure = {Box::Error, QStringLiteral("提供元不明アプリの設定を有効にできませんでした。"),
                     QStringLiteral("端末の設定の変更失敗"), QStringLiteral("設定変更失敗")}},
        // A successful opening of Settings shows no box.
        {.op = Op::Opensetting, .worker = QStringLiteral("nowopensetting"), .command = [](const QString &) { return adbcommands::opensettings(); },
         .success = {Box::None, {}, QStringLiteral("設定を開きました")},
         .failure = {Box::Error, QStringLiteral("端末に接続できません。接続が切断されている可能性があります。"),
                     QStringLiteral("設定を開けませんでした")},
         .classicstatus = running, .classicrecordsfirst = true},
        {.op = Op::Uninstall, .worker = QStringLiteral("nowuninstallapp"), .packagename = true, .command = adbcommands::uninstall,
         .success = {Box::Info, QStringLiteral("アンインストールが完了しました"), QStringLiteral("アンインストール成功")},
         .failure = {Box::Error, QStringLiteral("アンインストールに失敗しました。アンインストールできないアプリか、すでにアンインストールされているか、パッケージ名が間違っているか、または接続が切断されている可能性があります。"),
                     QStringLiteral("アンインストール失敗")}},
        {.op = Op::Forceuninstall, .worker = QStringLiteral("forcenowuninstallapp"), .packagename = true,
         .question = ownrisk, .command = adbcommands::forceuninstall,
         .success = {Box::Info, QStringLiteral("強制アンインストールが完了しました"),
                     QStringLiteral("強制アンインストール成功")},
         .failure = {Box::Error, QStringLiteral("強制アンインストールに失敗しました。アンインストールできないアプリか、すでにアンインストールされているか、パッケージ名が間違っているか、または接続が切断されている可能性があります。"),
                     QStringLiteral("強制アンインストール失敗")}},
        {.op = Op::Forcedisable, .worker = QStringLiteral("forcenowdisableapp"), .packagename = true,
         .question = ownrisk, .command = adbcommands::disableuser,
         .success = {Box::Info, QStringLiteral("強制無効化が完了しました"), QStringLiteral("強制無効化成功")},
         .failure = {Box::Error, QStringLiteral("強制無効化に失敗しました。無効化できないアプリか、すでに無効化されているか、パッケージ名が間違っているか、または接続が切断されている可能性があります。"),
                     QStringLiteral("強制無効化失敗")}},
        // The way back from a disable and from a force-uninstall.
        {.op = Op::Enable, .worker = QStringLiteral("nowenableapp"), .packagename = true, .command = adbcommands::enableapp,
         .success = {Box::Info, QStringLiteral("有効化が完了しました"), QStringLiteral("有効化成功")},
         .failure = {Box::Error, QStringLiteral("有効化に失敗しました。パッケージ名が間違っているか、または接続が切断されている可能性があります。"),
                     QStringLiteral("有効化失敗")}},
        {.op = Op::Restore, .worker = QStringLiteral("nowrestoreapp"), .packagename = true, .command = adbcommands::restoreapp,
         .success = {Box::Info, QStringLiteral("復元が完了しました"), QStringLiteral("復元成功")},
         .failure = {Box::Error, QStringLiteral("復元に失敗しました。復元できないアプリか、パッケージ名が間違っているか、または接続が切断されている可能性があります。"),
                     QStringLiteral("復元失敗")},
         .unsupported = adbcommands::lacksinstallexisting,
         .unsupportedtext = QStringLiteral("この端末のAndroidは復元に対応していません。復元にはより新しいAndroidが必要です。")},

        // Power: the classic status line turns idle as soon as the command has ended.
        {.op = Op::Shutdown, .worker = QStringLiteral("nowshutdown"), .command = [](const QString &) { return adbcommands::reboot(Reboot::Shutdown); },
         .success = {Box::Info, QStringLiteral("正常にシャットダウンしました"), QStringLiteral("シャットダウン成功")},
         .failure = {Box::Error, QStringLiteral("シャットダウンができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
                     QStringLiteral("シャットダウン失敗")},
         .classicstatus = QStringLiteral("シャットダウン中"), .classicidleatend = false},
        {.op = Op::Reboot, .worker = QStringLiteral("nowreboot"), .command = [](const QString &) { return adbcommands::reboot(Reboot::Normal); },
         .success = {Box::Info, QStringLiteral("再起動に成功しました"), QStringLiteral("再起動成功")},
         .failure = {Box::Error, QStringLiteral("再起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
                     QStringLiteral("再起動失敗")},
         .classicstatus = rebooting, .classicidleatend = false},
        {.op = Op::Bootloader, .worker = QStringLiteral("nowbootloader"), .question = QStringLiteral("この機能はブートローラが起動できる端末で実行してください。ブートローラの起動ができない端末で実行するとフリーズする可能性があります。"),
         .command = [](const QString &) { return adbcommands::reboot(Reboot::Bootloader); },
         .success = {Box::Info, QStringLiteral("ブートローダーの起動に成功しました"),
                     QStringLiteral("ブートローラの起動成功"), QStringLiteral("ブートローダーの起動成功")},
         .failure = {Box::Error, QStringLiteral("ブートローダーの起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
                     QStringLiteral("ブートローラの起動失敗"), QStringLiteral("ブートローダーの起動失敗")},
         .classicstatus = rebooting, .classicidleatend = false},
        {.op = Op::Recovery, .worker = QStringLiteral("nowrecovery"), .question = QStringLiteral("この機能はリカバリーモードが起動できる端末で実行してください。リカバリーモードの起動ができない端末で実行するとフリーズする可能性があります。"),
         .command = [](const QString &) { return adbcommands::reboot(Reboot::Recovery); },
         .success = {Box::Info, QStringLiteral("リカバリーモードの起動に成功しました"),
                     QStringLiteral("リカバリーモードの起動成功")},
         .failure = {Box::Error, QStringLiteral("リカバリーモードの起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
                     QStringLiteral("リカバリーモードの起動失敗")},
         .classicstatus = rebooting, .classicidleatend = false},

        // Navigation keys: back and home by their numeric key codes, the other two by their names.
        {.op = Op::Backkey, .worker = QStringLiteral("nowbackkey"), .command = [](const QString &) { return adbcommands::keyevent(Key::Back); },
         .success = keysuccess(QStringLiteral("戻るボタン動作成功"), QStringLiteral("バックボタン実行成功")),
         .failure = keyfailure(QStringLiteral("戻るボタン動作失敗"), QStringLiteral("バックボタン実行失敗")),
         .classicstatus = running, .classicidleatend = false},
        {.op = Op::Homekey, .worker = QStringLiteral("nowhomekey"), .command = [](const QString &) { return adbcommands::keyevent(Key::Home); },
         .success = keysuccess(QStringLiteral("ホームボタン動作成功"), QStringLiteral("ホームボタン実行成功")),
         .failure = keyfailure(QStringLiteral("ホームボタン動作失敗"), QStringLiteral("ホームボタン実行失敗")),
         .classicstatus = running, .classicidleatend = false},
        {.op = Op::Applistkey, .worker = QStringLiteral("nowapplistkey"), .command = [](const QString &) { return adbcommands::keyevent(Key::AppSwitch); },
         .success = keysuccess(QStringLiteral("アプリ一覧ボタン動作成功"), QStringLiteral("アプリ一覧ボタン実行成功")),
         .failure = keyfailure(QStringLiteral("アプリ一覧ボタン動作失敗"), QStringLiteral("アプリ一覧ボタン実行失敗")),
         .classicstatus = running, .classicidleatend = false},
        {.op = Op::Powerkey, .worker = QStringLiteral("nowpowerkey"), .command = [](const QString &) { return adbcommands::keyevent(Key::Power); },
         .success = keysuccess(QStringLiteral("電源ボタン動作成功"), QStringLiteral("電源ボタン実行成功")),
         .failure = keyfailure(QStringLiteral("電源ボタン動作失敗"), QStringLiteral("電源ボタン実行失敗")),
         .classicstatus = running, .classicidleatend = false},

        // fastboot: failures are told in information boxes, the flashing excepted, which records nothing.
        {.op = Op::BootAndroid, .worker = QStringLiteral("boot_android"), .command = [](const QString &) { return adbcommands::fastboot::reboot(); },
         .success = {Box::Info, QStringLiteral("Androidの起動に成功しました"), QStringLiteral("Androidの起動成功")},
         .failure = {Box::Info, QStringLiteral("Androidの起動に失敗しました"), QStringLiteral("Androidの起動失敗")},
         .fastboot = true},
        {.op = Op::RebootBootloader, .worker = QStringLiteral("reboot_bootloader"), .command = [](const QString &) { return adbcommands::fastboot::rebootbootloader(); },
         .success = {Box::Info, QStringLiteral("ブートローダの再起動に成功しました"),
                     QStringLiteral("ブートローダの再起動成功")},
         .failure = {Box::Info, QStringLiteral("ブートローダの再起動に失敗しました"),
                     QStringLiteral("ブートローダの再起動失敗")},
         .fastboot = true},
        {.op = Op::Unlock, .worker = QStringLiteral("bootloader_unlock"), .question = QStringLiteral("ブートローダのアンロックを行うとデータが完全初期化されます。自己責任の上実行してください。"),
         .command = [](const QString &) { return adbcommands::fastboot::flashingunlock(); },
         .success = {Box::Info, QStringLiteral("実行成功しました。端末の指示にしたがってブートローダのアンロックをしてください。"),
                     QStringLiteral("ブートローダのアンロック成功")},
         .failure = {Box::Info, QStringLiteral("実行失敗しました。"), QStringLiteral("ブートローダのアンロック失敗")},
         .fastboot = true},
        {.op = Op::Flashrecovery, .worker = QStringLiteral("flashrecovery"), .file = filerequest(QStringLiteral("img file"), QStringLiteral("*.img")), .nofile = texts::nofilechosen,
         .command = adbcommands::fastboot::flashrecovery,
         .success = {Box::Info, QStringLiteral("書き込みに成功しました")},
         .failure = {Box::Error, QStringLiteral("書き込みに失敗しました")},
         .fastboot = true, .classicstatus = QStringLiteral("リカバリを書き込み中")},
    };
    // The array is static: it is built at the first call, one thread building while any others
    // wait, and later calls only return it. That is why a pointer to it may leave the function,
    // and why a row must hold nothing that changes between runs, such as a serial or a chosen
    // path.
    return rows;
}
// clang-format on

} // namespace

const Outcome &stoppedoutcome()
{
    // A stop is told as information, not as an error, and one text serves both the box and the
    // log. No classic wording is given, so that member keeps its default. Of the rows above, only
    // Install and Push carry a stop question.
    static const Outcome stopped{Box::Info, texts::stopped, texts::stopped};
    return stopped;
}

// The row lives until the program ends, so a caller can keep the reference, as runfiles() does
// from a file's question to the end of its work. It is const: what belongs to a single run, such
// as the path or the reporter, travels beside it.
const Operation &operation(Op op)
{
    // The enum's value is the index itself, with no search: Op::Restore is 8 and picks the ninth
    // row. The pointer carries no length to test against, so op must be an enumerator that has a
    // row.
    const Operation &row = table()[static_cast<int>(op)];
    // Catches a row out of place: with Push and Nonmarket swapped, asking for Push would otherwise
    // change a phone setting. Q_ASSERT does nothing in a release build, so after a change to the
    // table or the enum, ask for each Op once in a debug build.
    Q_ASSERT(row.op == op);
    return row;
}

} // namespace tarvex::operations

// Every device operation of the feature, uninstall, power, navigation-button and fastboot panels, run
// through the fake adb/fastboot and the scripted dialogs, on success and on failure.
#include "FailureOutputs.h"
#include "FakeTools.h"
#include "InstalledWorkers.h"
#include "ScriptedDialogs.h"
#include "TestInit.h"
#include "commands/button.h"
#include "commands/fastboot.h"
#include "commands/feature.h"
#include "commands/power.h"
#include "myvariable/myvariable.h"

#include <QTest>

#include <memory>

#include <functional>

using namespace tarvex;
using Call = FakeTools::Call;
using Request = ScriptedDialogs::Request;

namespace {
const QString adb = QStringLiteral("adb");
const QString fb = QStringLiteral("fastboot");

// User values with blanks, Japanese characters and a quote: each must reach the tool as one argument.
const QString apkPath = QStringLiteral("/tmp/my apps/テスト アプリ.apk");
const QString filePath = QStringLiteral("/tmp/写真 フォルダ/a b.txt");
const QString imgPath = QStringLiteral("/tmp/リカバリ イメージ/twrp 3.7.img");
// adb joins the arguments of "shell" into one line, which the device's shell splits again. So the
// "shell pm" cases expect the quoted form below, while "adb uninstall" gets the name as it is. In
// the quoted form the inner ' closes the quotes, adds an escaped quote and opens them again.
const QString package = QStringLiteral("com.example.my app's");
// The same name quoted for the device's shell, spelled out.
const QString quotedPackage = QStringLiteral("'com.example.my app'\\''s'");

// Meant for the fixed parts of a command. A value with blanks is added as a whole: words("shell pm
// disable-user --user 0") << quotedPackage gives six arguments, and the blanks of the name stay
// inside the sixth.
QStringList words(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '));
}

// One operation with all that it should ask, run, show and record. The entries in cases() are
// filled by position, so a new field needs its value at the same place in each of them.
struct Case
{
    // Serves as the label of the test row and as the key of caseIndex(), so it has to be unique:
    // the lookup stops at the first match.
    const char *name;
    std::function<void()> press;
    QStringList asks;   // questions and file dialogs before the command, as ScriptedDialogs::log() lines; all consented
    QString chosen;     // the file picked in the dialog
    QString filterName; // the dialog's file-type filter
    QString filterPattern;
    bool onWorker; // adb operations: behind the busy flag; fastboot ones: behind the input guard
    // Given without the device; operations() puts "-s" and the serial in front for adb.
    Call command;
    QString successBox; // empty: no box
    QString successLog; // empty: no history entry
    QString failureBox;
    QString failureLog;
};

// clang-format off
const QList<Case> &cases()
{
    // Built once, at the first call, and not changed after that, so an index or a reference to an
    // entry holds for the whole run. An entry added here gets its success and failure rows, and
    // for adb its row in noSerialNoCommand(), with no further code. The asks must stand in the
    // order in which the operation puts them: for push the question first, then the file dialog.
    static const QList<Case> all = {
        {"install", [] { feature::installapp(); }, {QStringLiteral("file:ファイルを選択")}, apkPath,
         QStringLiteral("apk file"), QStringLiteral("*.apk"), true, {adb, {QStringLiteral("install"), apkPath}},
         QStringLiteral("info:インストールが完了しました"), QStringLiteral("インストール成功"),
         QStringLiteral("error:インストールに失敗しました。インストールできないアプリか、すでにインストールされているか、または接続が切断されている可能性があります。"), QStringLiteral("インストール失敗")},
        {"push", [] { feature::pushfile(); }, {QStringLiteral("retry:パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります。送信する際は、パスに日本語が含まれていないか確認してからファイルの選択をしてください。"), QStringLiteral("file:ファイルを選択")}, filePath,
         QStringLiteral("all file"), QStringLiteral("*"), true,
         {adb, {QStringLiteral("push"), filePath, QStringLiteral("/sdcard/")}},
         QStringLiteral("info:/sdcard/にファイルを転送しました"), QStringLiteral("ファイル転送成功"),
         QStringLiteral("error:ファイル転送に失敗しました。接続が切断されている可能性があります。"), QStringLiteral("ファイル転送失敗")},
        {"unknown sources", [] { feature::nonmarketapp(); }, {QStringLiteral("retry:androidのバージョンによって機能しない場合があります。よろしいですか？")}, {}, {}, {}, true,
         {adb, {QStringLiteral("shell"), QStringLiteral("content"), QStringLiteral("update"), QStringLiteral("--uri"),
                QStringLiteral("content://settings/secure"), QStringLiteral("--where"),
                QStringLiteral("'name=\"install_non_market_apps\"'"), QStringLiteral("--bind"),
                QStringLiteral("value:i:1")}},
         QStringLiteral("info:提供元不明アプリの設定を有効にしました"), QStringLiteral("端末の設定の変更成功"),
         QStringLiteral("error:提供元不明アプリの設定を有効にできませんでした。"), QStringLiteral("端末の設定の変更失敗")},
        {"open settings", [] { feature::opensetting(); }, {}, {}, {}, {}, true,
         {adb, words("shell am start -a android.intent.action.MAIN -n com.android.settings/.Settings")},
         {}, QStringLiteral("設定を開きました"),
         QStringLiteral("error:端末に接続できません。接続が切断されている可能性があります。"), QStringLiteral("設定を開けませんでした")},
        {"uninstall", [] { feature::uninstallapp(package); }, {}, {}, {}, {}, true,
         {adb, {QStringLiteral("uninstall"), package}},
         QStringLiteral("info:アンインストールが完了しました"), QStringLiteral("アンインストール成功"),
         QStringLiteral("error:アンインストールに失敗しました。アンインストールできないアプリか、すでにアンインストールされているか、パッケージ名が間違っているか、または接続が切断されている可能性があります。"), QStringLiteral("アンインストール失敗")},
        {"force uninstall", [] { feature::forceuninstallapp(package); }, {QStringLiteral("retry:この動作は完全自己責任です。")}, {}, {}, {},
         true, {adb, words("shell pm uninstall -k --user 0") << quotedPackage},
         QStringLiteral("info:強制アンインストールが完了しました"), QStringLiteral("強制アンインストール成功"),
         QStringLiteral("error:強制アンインストールに失敗しました。アンインストールできないアプリか、すでにアンインストールされているか、パッケージ名が間違っているか、または接続が切断されている可能性があります。"), QStringLiteral("強制アンインストール失敗")},
        {"disable", [] { feature::forcedisableapp(package); }, {QStringLiteral("retry:この動作は完全自己責任です。")}, {}, {}, {}, true,
         {adb, words("shell pm disable-user --user 0") << quotedPackage},
         QStringLiteral("info:強制無効化が完了しました"), QStringLiteral("強制無効化成功"),
         QStringLiteral("error:強制無効化に失敗しました。無効化できないアプリか、すでに無効化されているか、パッケージ名が間違っているか、または接続が切断されている可能性があります。"), QStringLiteral("強制無効化失敗")},
        {"shutdown", [] { power::shutdown(); }, {}, {}, {}, {}, true, {adb, words("reboot -p")},
         QStringLiteral("info:正常にシャットダウンしました"), QStringLiteral("シャットダウン成功"),
         QStringLiteral("error:シャットダウンができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"), QStringLiteral("シャットダウン失敗")},
        {"reboot", [] { power::reboot(); }, {}, {}, {}, {}, true, {adb, words("reboot")},
         QStringLiteral("info:再起動に成功しました"), QStringLiteral("再起動成功"),
         QStringLiteral("error:再起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"), QStringLiteral("再起動失敗")},
        {"bootloader", [] { power::bootloader(); }, {QStringLiteral("retry:この機能はブートローラが起動できる端末で実行してください。ブートローラの起動ができない端末で実行するとフリーズする可能性があります。")}, {}, {}, {}, true,
         {adb, words("reboot bootloader")},
         QStringLiteral("info:ブートローダーの起動に成功しました"), QStringLiteral("ブートローラの起動成功"),
         QStringLiteral("error:ブートローダーの起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"), QStringLiteral("ブートローラの起動失敗")},
        {"recovery", [] { power::recovery(); }, {QStringLiteral("retry:この機能はリカバリーモードが起動できる端末で実行してください。リカバリーモードの起動ができない端末で実行するとフリーズする可能性があります。")}, {}, {}, {}, true,
         {adb, words("reboot recovery")},
         QStringLiteral("info:リカバリーモードの起動に成功しました"), QStringLiteral("リカバリーモードの起動成功"),
         QStringLiteral("error:リカバリーモードの起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"), QStringLiteral("リカバリーモードの起動失敗")},
        // The keys report a success in the history only.
        {"back key", [] { button::backkey(); }, {}, {}, {}, {}, true, {adb, words("shell input keyevent 4")},
         {}, QStringLiteral("戻るボタン動作成功"), QStringLiteral("error:正常に処理できませんでした。接続が切断されている可能性があります。"), QStringLiteral("戻るボタン動作失敗")},
        {"home key", [] { button::homekey(); }, {}, {}, {}, {}, true, {adb, words("shell input keyevent 3")},
         {}, QStringLiteral("ホームボタン動作成功"), QStringLiteral("error:正常に処理できませんでした。接続が切断されている可能性があります。"), QStringLiteral("ホームボタン動作失敗")},
        {"app switch key", [] { button::applistkey(); }, {}, {}, {}, {}, true,
         {adb, words("shell input keyevent KEYCODE_APP_SWITCH")},
         {}, QStringLiteral("アプリ一覧ボタン動作成功"), QStringLiteral("error:正常に処理できませんでした。接続が切断されている可能性があります。"), QStringLiteral("アプリ一覧ボタン動作失敗")},
        {"power key", [] { button::powerkey(); }, {}, {}, {}, {}, true,
         {adb, words("shell input keyevent KEYCODE_POWER")},
         {}, QStringLiteral("電源ボタン動作成功"), QStringLiteral("error:正常に処理できませんでした。接続が切断されている可能性があります。"), QStringLiteral("電源ボタン動作失敗")},
        // fastboot failures are told in information boxes, the flashing excepted.
        {"boot android", [] { fastboot::boot_android(); }, {}, {}, {}, {}, false, {fb, words("reboot")},
         QStringLiteral("info:Androidの起動に成功しました"), QStringLiteral("Androidの起動成功"),
         QStringLiteral("info:Androidの起動に失敗しました"), QStringLiteral("Androidの起動失敗")},
        {"restart bootloader", [] { fastboot::reboot_bootloader(); }, {}, {}, {}, {}, false,
         {fb, words("reboot-bootloader")},
         QStringLiteral("info:ブートローダの再起動に成功しました"), QStringLiteral("ブートローダの再起動成功"),
         QStringLiteral("info:ブートローダの再起動に失敗しました"), QStringLiteral("ブートローダの再起動失敗")},
        {"unlock", [] { fastboot::bootloader_unlock(); }, {QStringLiteral("retry:ブートローダのアンロックを行うとデータが完全初期化されます。自己責任の上実行してください。")}, {}, {}, {}, false,
         {fb, words("flashing unlock")},
         QStringLiteral("info:実行成功しました。端末の指示にしたがってブートローダのアンロックをしてください。"), QStringLiteral("ブートローダのアンロック成功"),
         QStringLiteral("info:実行失敗しました。"), QStringLiteral("ブートローダのアンロック失敗")},
        {"unlock (OEM)", [] { fastboot::bootloader_unlock_oem(); }, {QStringLiteral("retry:ブートローダのアンロックを行うとデータが完全初期化されます。自己責任の上実行してください。")}, {}, {}, {},
         false, {fb, words("flashing unlock")},
         QStringLiteral("info:実行成功しました。端末の指示にしたがってブートローダのアンロックをしてください。"), QStringLiteral("ブートローダのアンロック成功"),
         QStringLiteral("info:実行失敗しました。"), QStringLiteral("ブートローダのアンロック失敗")},
        // Flashing records no history entry either way.
        {"write recovery", [] { fastboot::writerecovery(); }, {QStringLiteral("file:ファイルを選択")}, imgPath,
         QStringLiteral("img file"), QStringLiteral("*.img"), false,
         {fb, {QStringLiteral("flash"), QStringLiteral("recovery"), imgPath}},
         QStringLiteral("info:書き込みに成功しました"), {},
         QStringLiteral("error:書き込みに失敗しました"), {}},
    };
    return all;
}
// clang-format on

// Consents to every question of the case and picks its file.
void consent(ScriptedDialogs &dialogs, const Case &c)
{
    // The replies are queued in the order of asks. For push that is answer(true) for the "retry:"
    // line, then choose() with filePath for the "file:" line. A case without asks queues nothing.
    for (const QString &ask : c.asks) {
        if (ask.startsWith(QLatin1String("file:")))
            dialogs.choose(c.chosen);
        else
            dialogs.answer(true);
    }
}

// Rows find their case by name, so moving entries in the table does not point a row at another
// operation. A name that is not there ends the program with qFatal before a row can be built on a
// wrong index. qstrcmp compares the text, where == would compare addresses.
int caseIndex(const char *name)
{
    for (qsizetype i = 0; i < cases().size(); ++i)
        if (qstrcmp(cases().at(i).name, name) == 0)
            return int(i);
    qFatal("no case %s", name);
}
} // namespace

// The tests share the table of cases: operations() follows an operation from its questions to its
// history entry, noSerialNoCommand() checks the refusal without a serial, and failureReasons() the
// verdict and the reason drawn from adb's output. Tools, connection state and dialog script have
// to be ready before press() is called, since an operation may ask its first question at once, and
// the results count only when no worker is running any more.
class TestFeatureOperations : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        // operations() expects an empty history when the box opens, and noSerialNoCommand()
        // expects that no serial is set; both rely on this reset before each row.
        myvariable::reset();
        m_workers = std::make_unique<InstalledWorkers>();
    }

    void cleanup() { m_workers.reset(); }

    void operations_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<bool>("toolMissing");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("reason");    // the line a box adds under its text
        QTest::addColumn<QByteArray>("errors"); // what the tool writes to standard error
        // Each case gets two plain rows, exit code 0 and exit code 1, both without output. So exit
        // 0 with no output must count as a success even for the package operations, whose output
        // can overturn it, and a failure without a known reason must add no line to its box.
        for (qsizetype i = 0; i < cases().size(); ++i) {
            const char *name = cases().at(i).name;
            QTest::addRow("%s: success", name)
                << int(i) << 0 << QByteArray() << false << true << QString() << QByteArray();
            QTest::addRow("%s: failure", name)
                << int(i) << 1 << QByteArray() << false << false << QString() << QByteArray();
        }
        // adb ended another program's server on its way: any box says so, success or failure; no box, nothing.
        const QByteArray clash("adb server version (41) doesn't match this client (39); killing...\r\n"
                               "* daemon started successfully\r\n");
        // The clash does not turn the success into a failure. The expected box is the success
        // text, a line break and clashline41.
        QTest::newRow("reboot: success after a server clash")
            << caseIndex("reboot") << 0 << QByteArray() << false << true << clashline41 << clash;
        QTest::newRow("uninstall: failure after a server clash")
            << caseIndex("uninstall") << 1 << QByteArray() << false << false << clashline41
            << clash + "adb: device '192.168.0.5:5555' not found\r\n";
        // This key opens no box on success, so there is no place to tell the clash: the reason is
        // empty and the history entry is the usual one.
        QTest::newRow("home key: a server clash, no box")
            << caseIndex("home key") << 0 << QByteArray() << false << true << QString() << clash;
        // adb may exit 0 after a failed package operation; its output tells.
        QTest::newRow("install: Failure line with exit 0")
            << caseIndex("install") << 0
            << QByteArray("Performing Streamed Install\r\nFailure [INSTALL_FAILED_ALREADY_EXISTS]\r\n") << false
            << false << QStringLiteral("原因: INSTALL_FAILED_ALREADY_EXISTS（すでにインストールされています）")
            << QByteArray();
        QTest::newRow("install: Success line")
            << caseIndex("install") << 0 << QByteArray("Performing Streamed Install\r\nSuccess\r\n") << false << true
            << QString() << QByteArray();
        // The "Failure" line turns exit code 0 into a failure here as well, but unlike the install
        // row above no reason is expected under the text, though the output names one.
        QTest::newRow("uninstall: Failure line with exit 0")
            << caseIndex("uninstall") << 0 << QByteArray("Failure [DELETE_FAILED_INTERNAL_ERROR]\n") << false << false
            << QString() << QByteArray();
        QTest::newRow("force uninstall: Failure line with exit 0")
            << caseIndex("force uninstall") << 0 << QByteArray("Failure [not installed for 0]\n") << false << false
            << QString() << QByteArray();
        // The line begins with "Error:" here and not with "Failure"; it must count as a failed
        // operation too.
        QTest::newRow("disable: Error line with exit 0")
            << caseIndex("disable") << 0
            << QByteArray("Error: java.lang.IllegalArgumentException: Unknown package: x\n") << false << false
            << QString() << QByteArray();
        // A push is not judged by its output. This text begins with "Failure" and still must not
        // turn exit code 0 into a failure.
        QTest::newRow("push: exit 0 decides, whatever the output")
            << caseIndex("push") << 0 << QByteArray("Failure in the file name is not a verdict\n") << false << true
            << QString() << QByteArray();
        QTest::newRow("reboot: exit 0 decides, whatever the output")
            << caseIndex("reboot") << 0 << QByteArray("Failure\n") << false << true << QString() << QByteArray();
        // The 0 in this row is never returned, as the program is removed before the operation
        // starts. What is expected is the ordinary failure box and history entry, with no call
        // recorded.
        QTest::newRow("install: adb missing")
            << caseIndex("install") << 0 << QByteArray() << true << false << QString() << QByteArray();
        QTest::newRow("home key: adb missing")
            << caseIndex("home key") << 0 << QByteArray() << true << false << QString() << QByteArray();
    }

    // The exact command line, which names the connected device (another one is listed too: a phone on USB
    // that was switched to Wi-Fi); the box kind and text; the history entry added only after the box was
    // dismissed; the busy flag false while an adb worker's box is open and true again at the end; the
    // connection flag untouched. The fastboot operations run whatever the flags.
    void operations()
    {
        QFETCH(int, index);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(bool, toolMissing);
        QFETCH(bool, ok);
        QFETCH(QString, reason);
        QFETCH(QByteArray, errors);
        const Case &c = cases().at(index);
        const QString serial = QStringLiteral("192.168.0.5:5555");
        Call command = c.command;
        if (command.program == adb)
            command.args = QStringList{QStringLiteral("-s"), serial} + command.args;
        FakeTools fakes;
        // A fastboot operation first looks for a device with "fastboot devices". This answer lets
        // it find one and go on to its own command, and the look is the extra call expected
        // further down.
        if (!c.onWorker)
            fakes.answer(fb, {QStringLiteral("devices")}, 0, "0123456789ABCDEF\tfastboot\n");
        fakes.devicesListed({QStringLiteral("R58M20ABCDE"), serial});
        fakes.answerWithErrors(command.program, command.args, exitCode, output, errors);
        if (toolMissing)
            fakes.remove(command.program);
        // True for adb operations, which need a connection, and false for the fastboot ones, which
        // must run without it. The same value is expected again at the end.
        myvariable::set_androidstatus(c.onWorker);
        if (c.onWorker)
            myvariable::set_connecting_serial(serial);

        ScriptedDialogs dialogs;
        consent(dialogs, c);
        const QString outcome = ok ? c.successBox : c.failureBox;
        const QString box = outcome.isEmpty() || reason.isEmpty() ? outcome : outcome + u'\n' + reason;
        const QString entry = ok ? c.successLog : c.failureLog;
        // No history has the size -1, so if the box never opens the comparison with 0 below fails
        // and does not pass by chance.
        int logAtBox = -1;
        bool busyAtBox = false;
        // The callback runs while the box is open, the only moment at which the order shows: later
        // the entry is written and the flag given back, and nothing tells which came first. The
        // values are only noted here and compared in the test function, since a failed QCOMPARE in
        // the lambda would leave the lambda alone.
        if (!box.isEmpty())
            dialogs.dismiss([&](const Request &request) {
                logAtBox = request.logSize;
                busyAtBox = !myvariable::get_state_button();
            });

        c.press();
        // The box of a worker needs the GUI thread, so the wait has to keep the event loop
        // turning, as QTRY_COMPARE does. Blocking here would leave the two waiting for each other.
        QTRY_COMPARE(platform::workers().running(), 0);
        QVERIFY(unguarded());

        QList<Call> expected;
        if (!c.onWorker)
            expected << Call{fb, {QStringLiteral("devices")}};
        // The rows with a missing program are adb ones, so their expected list stays empty.
        if (!toolMissing)
            expected << command;
        QCOMPARE(fakes.calls(), expected);
        QCOMPARE(dialogs.log(), box.isEmpty() ? c.asks : c.asks + QStringList{box});
        if (!box.isEmpty()) {
            QCOMPARE(logAtBox, 0);
            QCOMPARE(busyAtBox, c.onWorker);
        }
        QCOMPARE(myvariable::get_log(), entry.isEmpty() ? QStringList() : QStringList{entry + QLatin1Char('\n')});
        QVERIFY(myvariable::get_state_button());
        QCOMPARE(myvariable::get_anbroidstatus(), c.onWorker);
        // The dialog log holds only the title of a file dialog, so the filter and the start
        // directory are checked on the request itself. Cases without a file dialog pass through
        // here untouched.
        for (const Request &request : dialogs.requests())
            if (request.kind == ScriptedDialogs::Kind::OpenFile) {
                QCOMPARE(request.file.title, QStringLiteral("ファイルを選択"));
                QCOMPARE(request.file.filterName, c.filterName);
                QCOMPARE(request.file.filterPattern, c.filterPattern);
                QCOMPARE(request.file.directory, QStringLiteral("./"));
            }
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // The fastboot cases are left out, as they run without a connection and name no serial.
    void noSerialNoCommand_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            if (cases().at(i).command.program == adb)
                QTest::newRow(cases().at(i).name) << i;
    }

    // Connected, but with no serial to name (nothing of the program leaves it so; a stale worker could): every
    // adb operation is refused after its questions, as when not connected, and adb is never run without "-s",
    // which would reach whatever single device adb has.
    void noSerialNoCommand()
    {
        QFETCH(int, index);
        const Case &c = cases().at(index);
        FakeTools fakes;
        // Only the flag is set; the serial stays as the reset in init() left it. The flag alone
        // must not be enough to let a command through.
        myvariable::set_androidstatus(true);
        ScriptedDialogs dialogs;
        consent(dialogs, c);
        // The refusal comes after the questions, so its dismissal is queued behind the consents.
        dialogs.dismiss();
        c.press();
        QTRY_COMPARE(platform::workers().running(), 0);
        QVERIFY(fakes.calls().isEmpty());
        QCOMPARE(dialogs.log(), c.asks + QStringList{QStringLiteral("warning:接続されていないため実行できません")});
        QVERIFY(myvariable::get_log().isEmpty());
        QVERIFY(myvariable::get_state_button());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void failureReasons_data() { failureoutputrows(); }

    // A failed install or transfer: the box's text as always, then adb's reason on a line of its own (none when
    // adb gave none), and on success or failure the line for another program's adb server that adb ended; the
    // history entry unchanged. What adb writes to standard error changes no verdict.
    void failureReasons()
    {
        QFETCH(int, row);
        const FailureOutput &output = failureoutputs().at(row);
        // Each row is about one of two commands, and both cases have a file to choose, so c.chosen
        // is filled either way.
        const Case &c = cases().at(caseIndex(output.install ? "install" : "push"));
        const QString serial = QStringLiteral("192.168.0.5:5555");
        FakeTools fakes;
        fakes.answerWithErrors(adb, QStringList{QStringLiteral("-s"), serial} + c.command.args, output.exitCode,
                               output.out, output.err);
        myvariable::set_androidstatus(true);
        myvariable::set_connecting_serial(serial);
        ScriptedDialogs dialogs;
        // Only push asks before its file dialog, so its consent is queued ahead of the file. For
        // install there is no question that could use it up.
        if (!output.install)
            dialogs.answer(true);
        dialogs.choose(c.chosen);
        dialogs.dismiss();
        c.press();
        QTRY_COMPARE(platform::workers().running(), 0);

        const QString outcome = output.ok ? c.successBox : c.failureBox;
        const QString box = output.line.isEmpty() ? outcome : outcome + QLatin1Char('\n') + output.line;
        QCOMPARE(dialogs.log().last(), box);
        // The whole history is compared: one entry for success or failure, without the reason that
        // the box shows.
        QCOMPARE(myvariable::get_log(), QStringList{(output.ok ? c.successLog : c.failureLog) + QLatin1Char('\n')});
        VERIFY_DIALOGS_DONE(dialogs);
    }

private:
    std::unique_ptr<InstalledWorkers> m_workers;
};

// Runs under a QCoreApplication, without a GUI, so the tests need no display and the boxes and
// file dialogs are played by ScriptedDialogs.
QTEST_GUILESS_MAIN(TestFeatureOperations)
#include "TestFeatureOperations.moc"

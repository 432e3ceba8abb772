/*
 * Drives the classic window's install, send-a-file, unknown-sources and open-Settings controls
 * against a scripted adb and scripted dialogs, and checks what the user would see. Each test
 * builds its own Session, queues the dialog replies ahead of the step that needs them, waits for
 * idle(), and then compares the dialog log, history entries, status line and recorded adb calls.
 * Replies are used up in the order they were queued, so that order must follow the order in which
 * the window asks. Where the running state matters, adb is held under a label until the test
 * releases it, and a callback given to dismiss() takes snapshots while a box is open.
 */
#include "FailureOutputs.h"
#include "TestClassicSupport.h"
#include "classic/features.h"
#include "adbcommands/adbcommands.h"

#include <QDir>

using namespace classictest;
namespace adbcommands = tarvex::adbcommands;

// The classic features group and the Settings entry of the tools menu: install, send a file, unknown
// sources, open Settings; their guards, status texts, boxes, history entries and cancelled dialogs.
class TestClassicFeatures : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before each test function and again for each of its data rows, so the
    // check is set up anew for every row.
    void init() { failOnThreadWarnings(); }

    // Each row pairs one adb result with the two texts it must lead to. The box text starts with
    // the kind of box, so "info:" against "error:" is checked together with the wording.
    void fileOperations_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("expected"); // box, then history entry
        const QString apk = QStringLiteral("apk_button");
        const QString push = QStringLiteral("pushfile_button");
        QTest::newRow("install succeeds")
            << apk << 0 << QByteArray("Success\n")
            << QStringList({QStringLiteral("info:インストールが完了しました"), QStringLiteral("インストール完了")});
        // With no output from adb there is no reason to quote, so the box ends after the general
        // text.
        QTest::newRow("install fails")
            << apk << 1 << QByteArray()
            << QStringList({QStringLiteral("error:"
                                           "インストールに失敗しました。インストールできないアプリか、すでにインストールされているか、または接続が切断されている可能性があります。"),
                            QStringLiteral("インストール失敗")});
        // The exit code is 0, so the verdict has to come from the output. The code in the brackets
        // of the "Failure [...]" line returns in the box on a second line after "原因: ", followed
        // by its explanation.
        QTest::newRow("install reports Failure with status 0")
            << apk << 0 << QByteArray("Performing Streamed Install\nFailure [INSTALL_FAILED_ALREADY_EXISTS]\n")
            << QStringList({QStringLiteral("error:"
                                           "インストールに失敗しました。インストールできないアプリか、すでにインストールされているか、または接続が切断されている可能性があります。\n"
                                           "原因: INSTALL_FAILED_ALREADY_EXISTS（すでにインストールされています）"),
                            QStringLiteral("インストール失敗")});
        // Unlike an install, a transfer needs no success text from adb: exit code 0 with empty
        // output is enough.
        QTest::newRow("push succeeds") << push << 0 << QByteArray()
                                       << QStringList({QStringLiteral("info:/sdcard/にファイルを転送しました"),
                                                       QStringLiteral("ファイル転送成功")});
        QTest::newRow("push fails")
            << push << 1 << QByteArray()
            << QStringList({QStringLiteral("error:ファイル転送に失敗しました。接続が切断されている可能性があります。"),
                            QStringLiteral("ファイル転送失敗")});
    }

    // Install and send-a-file: the dialog, the status line while the command runs and while its box is
    // open, the own button held until the end, the exact command line.
    void fileOperations()
    {
        QFETCH(QString, button);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QStringList, expected);
        const bool install = button == QLatin1String("apk_button");
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        // Both names contain a space, so a path split on its way to adb would no longer match the
        // scripted arguments.
        const QString path = session.file(install ? QStringLiteral("my app.apk") : QStringLiteral("photo 1.jpg"));
        // The expected arguments come from the adbcommands builders, so this test fixes which
        // command runs and for which path, not the spelling of the adb options.
        const adbcommands::Command command = install ? adbcommands::install(path) : adbcommands::push(path);
        // Held commands end with exitCode and output only after release(), which leaves time to
        // look at the window while the command is still running.
        session.fakes.hold(QStringLiteral("adb"), session.ondevice(command.args), QStringLiteral("run"), exitCode, output);
        // Sending a file first asks about Japanese characters in the path, so this answer must be
        // queued ahead of the chosen file. An install goes straight to the file dialog.
        if (!install)
            session.dialogs.answer(true);
        session.dialogs.choose(path);
        // Snapshots taken while the result box is open. The status starts empty and the button
        // state starts true, both unlike the expected values, so a callback that never ran would
        // be noticed. The empty history alone would not show that.
        QString statusAtBox;
        QStringList historyAtBox;
        bool enabledAtBox = true;
        session.dialogs.dismiss([&](const auto &) {
            statusAtBox = session.status();
            historyAtBox = session.newhistory();
            enabledAtBox = session.button(button)->isEnabled();
        });

        session.click(button);
        const QString running = install ? QStringLiteral("インストール中") : QStringLiteral("転送中");
        // Compared without waiting: the status text and the disabled button must be in place by
        // the time click() returns, not only once the worker reports something.
        QCOMPARE(session.status(), running);
        QVERIFY(!session.button(button)->isEnabled());
        // The command starts on its own time, so wait until the fake adb holds it before letting
        // it go.
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("run")); }));
        session.fakes.release(QStringLiteral("run"));
        QVERIFY(session.idle());

        // Requests count every dialog in order. For a transfer number 0 is the question and number
        // 1 the file dialog; for an install the file dialog is number 0.
        const auto &file = session.dialogs.requests().at(install ? 0 : 1).file;
        QCOMPARE(file.title, QStringLiteral("ファイルを選択"));
        QCOMPARE(file.filterName, install ? QStringLiteral("apk file") : QStringLiteral("all file"));
        QCOMPARE(file.filterPattern, install ? QStringLiteral("*.apk") : QStringLiteral("*"));
        // Compared as QDir and not as text, so another spelling of the same directory still
        // matches.
        QCOMPARE(QDir(file.directory), QDir::current());
        QCOMPARE(statusAtBox, running);
        // The history entry is written after the box is closed: none here, exactly one in the
        // comparison further down.
        QVERIFY(historyAtBox.isEmpty());
        QVERIFY(!enabledAtBox);
        // Only the last log line is the result box; the file dialog, and for a transfer the
        // question, are logged before it.
        QCOMPARE(session.dialogs.log().last(), expected[0]);
        QCOMPARE(session.newhistory(), QStringList({expected[1]}));
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QVERIFY(session.button(button)->isEnabled());
        QCOMPARE(session.fakes.calls(), QList<Call>({adb(session.ondevice(command.args))}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void failureReasons_data() { failureoutputrows(); }

    // A failed install or transfer: the box's text as always, then adb's reason on a line of its own (none when
    // adb gave none), and on success or failure the line for another program's adb server that adb ended; the
    // history entry unchanged. What adb writes to standard error changes no verdict.
    void failureReasons()
    {
        // The data row carries only a number, which must be a valid index into failureoutputs();
        // the inputs and the expected verdict are read from that entry.
        QFETCH(int, row);
        const FailureOutput &output = failureoutputs().at(row);
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        const QString path = session.file(output.install ? QStringLiteral("my app.apk") : QStringLiteral("a b.txt"));
        const adbcommands::Command command = output.install ? adbcommands::install(path) : adbcommands::push(path);
        // Answered at once and not held, because only the final box and entry matter here.
        // Standard output and standard error are passed separately, so a text can be placed on
        // either one.
        session.fakes.answerWithErrors(QStringLiteral("adb"), session.ondevice(command.args), output.exitCode,
                                       output.out, output.err);
        if (!output.install)
            session.dialogs.answer(true);
        session.dialogs.choose(path);
        session.dialogs.dismiss();
        session.click(output.install ? QStringLiteral("apk_button") : QStringLiteral("pushfile_button"));
        QVERIFY(session.idle());

        const QString failure = output.install
            ? QStringLiteral("error:インストールに失敗しました。インストールできないアプリか、すでにインストールされているか、または接続が切断されている可能性があります。")
            : QStringLiteral("error:ファイル転送に失敗しました。接続が切断されている可能性があります。");
        const QString success = output.install ? QStringLiteral("info:インストールが完了しました")
                                               : QStringLiteral("info:/sdcard/にファイルを転送しました");
        // The verdict is read from the table's ok and not worked out from its exit code, since an
        // install can fail with exit code 0, as in the row "install reports Failure with status 0"
        // above.
        const QString outcome = output.ok ? success : failure;
        // The extra line may follow a success as well as a failure. With an empty line the box
        // must equal the outcome exactly, without a trailing line break.
        const QString box = output.line.isEmpty() ? outcome : outcome + QLatin1Char('\n') + output.line;
        QCOMPARE(session.dialogs.log().last(), box);
        const QString entry = output.install ? (output.ok ? QStringLiteral("インストール完了") : QStringLiteral("インストール失敗"))
                                             : (output.ok ? QStringLiteral("ファイル転送成功") : QStringLiteral("ファイル転送失敗"));
        QCOMPARE(session.newhistory(), QStringList{entry});
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void cancelled_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("question"); // send-a-file asks first; false: the question is refused
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("history");
        // An install asks no question, so the false in this row is never queued.
        QTest::newRow("install, dialog cancelled")
            << "apk_button" << false
            << QStringList(
                   {QStringLiteral("file:ファイルを選択"), QStringLiteral("warning:ファイルを選択してください")})
            << QStringList({QStringLiteral("ファイルが選択されていません")});
        QTest::newRow("push, dialog cancelled")
            << "pushfile_button" << true
            << QStringList(
                   {QStringLiteral("retry:"
                                   "パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります。送信する際は、パスに日本語が含まれていないか確認してからファイルの選択をしてください。"),
                    QStringLiteral("file:ファイルを選択"), QStringLiteral("warning:ファイルを選択してください")})
            << QStringList({QStringLiteral("ファイルが選択されていません")});
        // The refusal ends the operation before the file dialog, which is why there is no warning
        // and no history entry either.
        QTest::newRow("push, question refused")
            << "pushfile_button" << false
            << QStringList(
                   {QStringLiteral("retry:"
                                   "パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります。送信する際は、パスに日本語が含まれていないか確認してからファイルの選択をしてください。")})
            << QStringList();
    }

    // A cancelled dialog warns and records; a refused question shows and records nothing more. Nothing runs.
    void cancelled()
    {
        QFETCH(QString, button);
        QFETCH(bool, question);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, history);
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        // Starts with a placeholder so that the isEmpty() check below proves two things: the
        // callback ran, and it found no entry. An empty start value would pass even without a
        // warning box.
        QStringList historyAtWarning{QStringLiteral("<no warning>")};
        if (button == QLatin1String("pushfile_button"))
            session.dialogs.answer(question);
        // A row with a single box stops at the refused question, so a file or a dismissal queued
        // for it would be left unused. The other rows need both.
        if (boxes.size() > 1) {
            // An empty path is what a cancelled file dialog yields, so this scripts the cancel.
            session.dialogs.choose(QString());
            session.dialogs.dismiss([&](const auto &) { historyAtWarning = session.newhistory(); });
        }
        session.click(button);
        QVERIFY(session.idle());
        QCOMPARE(session.dialogs.log(), boxes);
        QCOMPARE(session.newhistory(), history);
        if (boxes.size() > 1)
            QVERIFY(historyAtWarning.isEmpty()); // the warning comes before the entry
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QVERIFY(session.button(button)->isEnabled());
        QVERIFY(session.fakes.calls().isEmpty());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // While an install runs a second one is impossible, and a file can be sent at the same time.
    void installGuardAndPushAlongside()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        const QString apk = session.file(QStringLiteral("a.apk"));
        const QString other = session.file(QStringLiteral("b.txt"));
        // Separate labels let the two commands be awaited and released independently of each
        // other. The arguments left out keep their defaults, which lead to the success entries
        // expected at the end.
        session.fakes.hold(QStringLiteral("adb"), session.ondevice(adbcommands::install(apk).args), QStringLiteral("install"));
        session.fakes.hold(QStringLiteral("adb"), session.ondevice(adbcommands::push(other).args), QStringLiteral("push"));
        session.dialogs.choose(apk);
        session.click(QStringLiteral("apk_button"));
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("install")); }));

        session.click(QStringLiteral("apk_button")); // disabled: nothing
        tarvex::classic::installapp();               // the handler's own test: nothing
        // Still 1, the file dialog of the first install. A second install that got past either
        // guard would have opened another.
        QCOMPARE(session.dialogs.requests().size(), 1);

        session.dialogs.answer(true);
        session.dialogs.choose(other);
        session.click(QStringLiteral("pushfile_button"));
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("push")); }));
        // The install is still held while the transfer runs, so both workers count. The single
        // status line shows the text of the operation started last.
        QCOMPARE(tarvex::platform::workers().running(), 2);
        QCOMPARE(session.status(), QStringLiteral("転送中"));

        // One dismissal for each result box. They carry no callback, because either command may
        // reach its box first.
        session.dialogs.dismiss();
        session.dialogs.dismiss();
        session.fakes.release(QStringLiteral("push"));
        session.fakes.release(QStringLiteral("install"));
        QVERIFY(session.idle());
        // The two workers end in no fixed order, so the entries are counted and looked up one by
        // one instead of being compared as a list.
        QCOMPARE(session.newhistory().size(), 2);
        QVERIFY(session.newhistory().contains(QStringLiteral("インストール完了")));
        QVERIFY(session.newhistory().contains(QStringLiteral("ファイル転送成功")));
        QVERIFY(session.button(QStringLiteral("apk_button"))->isEnabled());
        QVERIFY(session.button(QStringLiteral("pushfile_button"))->isEnabled());
        QCOMPARE(session.fakes.calls().size(), 2);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void nonmarketapp_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("success") << 0
                                 << QStringList({QStringLiteral("info:提供元不明アプリの設定を有効にしました"),
                                                 QStringLiteral("設定変更完了")});
        QTest::newRow("failure") << 1
                                 << QStringList(
                                        {QStringLiteral("error:提供元不明アプリの設定を有効にできませんでした。"),
                                         QStringLiteral("設定変更失敗")});
    }

    // Unknown sources: a question, then a worker that leaves the status line and the buttons alone.
    void nonmarketapp()
    {
        QFETCH(int, exitCode);
        QFETCH(QStringList, expected);
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        session.fakes.answer(QStringLiteral("adb"), session.ondevice(adbcommands::nonmarket().args), exitCode);
        session.dialogs.answer(true);
        session.dialogs.dismiss();
        session.click(QStringLiteral("nonmarketapp_button"));
        // Checked right after the click, before idle() waits for the worker: this button is not
        // held during its command, unlike those for install and transfer.
        QVERIFY(session.button(QStringLiteral("nonmarketapp_button"))->isEnabled());
        QVERIFY(session.idle());
        QCOMPARE(
            session.dialogs.log(),
            QStringList({QStringLiteral("retry:androidのバージョンによって機能しない場合があります。よろしいですか？"),
                         expected[0]}));
        QCOMPARE(session.newhistory(), QStringList({expected[1]}));
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QCOMPARE(session.fakes.calls(), QList<Call>({adb(session.ondevice(adbcommands::nonmarket().args))}));

        session.dialogs.answer(false); // refused: nothing runs
        session.click(QStringLiteral("nonmarketapp_button"));
        QVERIFY(session.idle());
        // Both counts stay at 1, left over from the accepted run above; the refusal adds neither a
        // call nor an entry.
        QCOMPARE(session.fakes.calls().size(), 1);
        QCOMPARE(session.newhistory().size(), 1);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void opensetting_data()
    {
        // The rows carry only the exit code, because success and failure differ in shape and not
        // just in wording: success opens no box at all. The expected texts therefore stand in the
        // branches of the test.
        QTest::addColumn<int>("exitCode");
        QTest::newRow("success") << 0;
        QTest::newRow("failure") << 1;
    }

    // Open Settings from the tools menu: status "実行中" while it runs; success only in the history; on
    // failure the history entry comes before the box.
    void opensetting()
    {
        QFETCH(int, exitCode);
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        session.fakes.hold(QStringLiteral("adb"), session.ondevice(adbcommands::opensettings().args), QStringLiteral("run"),
                           exitCode);
        QStringList historyAtBox;
        // A dismissal is queued only for the failing row, since a successful run has no box to use
        // it up.
        if (exitCode != 0)
            session.dialogs.dismiss([&](const auto &) { historyAtBox = session.newhistory(); });
        session.trigger(QStringLiteral("opensetting_action"));
        QCOMPARE(session.status(), QStringLiteral("実行中"));
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("run")); }));
        session.fakes.release(QStringLiteral("run"));
        QVERIFY(session.idle());
        if (exitCode == 0) {
            QVERIFY(session.dialogs.log().isEmpty());
            QCOMPARE(session.newhistory(), QStringList({QStringLiteral("設定を開きました")}));
        } else {
            QCOMPARE(
                session.dialogs.log(),
                QStringList({QStringLiteral("error:端末に接続できません。接続が切断されている可能性があります。")}));
            // The reverse of install and transfer: the entry already exists while the box is open,
            // and the next comparison shows that closing the box adds no second one.
            QCOMPARE(historyAtBox, QStringList({QStringLiteral("設定を開けませんでした")}));
            QCOMPARE(session.newhistory(), QStringList({QStringLiteral("設定を開けませんでした")}));
        }
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void notConnected_data()
    {
        QTest::addColumn<QString>("control");
        // Each name is both the title of the row and the name by which the test finds the control.
        for (const char *name : {"apk_button", "pushfile_button", "nonmarketapp_button", "opensetting_action"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Without session.connect() each control has to stop at the same warning. The exact log proves
    // that no question or file dialog comes before it, and the other checks that history, status
    // and adb stay untouched.
    void notConnected()
    {
        QFETCH(QString, control);
        Session session;
        QVERIFY(session.start());
        session.dialogs.dismiss();
        // The suffix decides how the control is operated: a menu action is triggered, a button is
        // clicked. A control added to the rows must therefore follow this naming.
        if (control.endsWith(QLatin1String("_action")))
            session.trigger(control);
        else
            session.click(control);
        QVERIFY(session.idle());
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("warning:接続されていないため実行できません")}));
        QVERIFY(session.newhistory().isEmpty());
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QVERIFY(session.fakes.calls().isEmpty());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included here,
// after the class.
QTEST_MAIN(TestClassicFeatures)
#include "TestClassicFeatures.moc"

// Files dropped on the dark window: which drags it welcomes, and that a drop runs exactly the operations of the
// file dialogs, one file after another, with the refusals said once.
#include "DropEvents.h"
#include "ZipFixture.h"
#include "TestInit.h"
#include "TestNewGuiSupport.h"
#include "adbcommands/adbcommands.h"
#include "commands/feature.h"
#include "myvariable/myvariable.h"
#include "platform/InputGuard.h"

#include <QLineEdit>

using namespace tarvex;
using namespace newguitest;
using Call = FakeTools::Call;
using Request = ScriptedDialogs::Request;

Q_DECLARE_METATYPE(FakeTools::Call)

namespace {
const QString serial = QStringLiteral("192.168.0.5:5555");
const QString notconnected = QStringLiteral("warning:接続されていないため実行できません");
const QString pushquestion = QStringLiteral(
    "retry:パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります。送信する際は、パスに日本語が含まれて"
    "いないか確認してからファイルの選択をしてください。");
const QString installed = QStringLiteral("info:インストールが完了しました");
const QString pushed = QStringLiteral("info:/sdcard/にファイルを転送しました");
const QString refusedwarning = QStringLiteral("warning:フォルダや、このパソコンにないファイルはドロップできません\n");
// Over the main buttons, and over the connect panel's address entry.
const QPoint overbuttons(150, 90);
const QPoint overentry(200, 16);

Call adbon(const platform::Command &command)
{
    return {command.program, QStringList{QStringLiteral("-s"), serial} + command.args};
}

// A session connected to the device at `serial`, and a folder of files whose names hold blanks and Japanese.
struct Connected : Session
{
    QString folder;
    qsizetype mark = 0; // the history entries of the start
    explicit Connected(bool connected = true)
    {
        start();
        mark = myvariable::get_log().size();
        QDir(dir.path()).mkdir(QStringLiteral("my files 写真"));
        folder = file(QStringLiteral("my files 写真"));
        myvariable::set_androidstatus(connected);
        myvariable::set_connecting_serial(connected ? serial : QString());
    }
    QString make(const QString &name) const { return makefile(folder, name); }
    QStringList newlog() const { return myvariable::get_log().mid(mark); }
    // Drops the files at `point`; true once the drop's worker (if any) has ended.
    bool drop(const QStringList &paths, QPoint point = overbuttons)
    {
        const auto mime = filesmime(paths);
        dropat(window.get(), point, mime.get());
        QCoreApplication::processEvents(); // the drop is taken from the event loop
        return QTest::qWaitFor([] { return platform::workers().running() == 0; }) &&
               QTest::qWaitFor([] { return myvariable::get_state_button(); });
    }
};
} // namespace

class TestNewGuiDrops : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
    }

    void welcome_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<int>("actions");
        QTest::addColumn<bool>("files"); // false: plain text only
        QTest::addColumn<bool>("panel"); // the connect panel open, the pointer over its entry
        QTest::addColumn<bool>("accepted");
        const int all = int(fileManagerActions);
        QTest::newRow("connected and idle: copy") << true << false << false << all << true << false << true;
        QTest::newRow("over an open panel's entry: copy") << true << false << false << all << true << true << true;
        QTest::newRow("only copying offered") << true << false << false << int(Qt::CopyAction) << true << false << true;
        QTest::newRow("not connected (the drop says so)") << false << false << false << all << true << false << true;
        QTest::newRow("not connected, over the entry") << false << false << false << all << true << true << true;
        QTest::newRow("an operation runs") << true << true << false << all << true << false << false;
        QTest::newRow("behind the input guard") << true << false << true << all << true << false << false;
        QTest::newRow("copying not offered")
            << true << false << false << int(Qt::MoveAction | Qt::LinkAction) << true << false << false;
        QTest::newRow("plain text over the buttons") << true << false << false << all << false << false << false;
    }

    // The copy cursor only for files, while idle (connected or not: a drop then says why nothing runs), over the
    // main window and over any panel, its entries included; the answer is the same as the pointer moves. Plain
    // text still reaches an entry.
    void welcome()
    {
        QFETCH(bool, connected);
        QFETCH(bool, busy);
        QFETCH(bool, guarded);
        QFETCH(int, actions);
        QFETCH(bool, files);
        QFETCH(bool, panel);
        QFETCH(bool, accepted);
        Connected session(connected);
        if (panel)
            QVERIFY(open({QStringLiteral("connectgui")}));
        const QPoint point = panel ? overentry : overbuttons;
        QVERIFY(session.window->childAt(point));
        myvariable::set_state_button(!busy);
        if (guarded)
            platform::InputGuard::raise();
        const auto mime = files ? filesmime({session.make(QStringLiteral("a.apk"))}) : textmime(QStringLiteral("x"));
        const auto how = Qt::DropActions(actions);
        const DragAnswer entered = dragenter(session.window.get(), point, mime.get(), how);
        const DragAnswer moved = dragmove(session.window.get(), point + QPoint(3, 2), mime.get(), how);
        dragleave(session.window.get());
        if (guarded)
            platform::InputGuard::lower();
        QCOMPARE(entered.accepted, accepted);
        QCOMPARE(moved.accepted, accepted);
        if (accepted) {
            QCOMPARE(entered.action, Qt::CopyAction);
            QCOMPARE(moved.action, Qt::CopyAction);
        }
        if (panel) {
            const auto text = textmime(QStringLiteral("192.168.0.9"));
            QVERIFY(dragenter(session.window.get(), point, text.get()).accepted); // the entry's own drop
            dragleave(session.window.get());
        }
        QVERIFY(session.dialogs.requests().isEmpty());
        QVERIFY(session.fakes.calls().isEmpty());
    }

    // While a box or a file dialog is open, no drag is welcome.
    void noDropWhileABoxIsOpen()
    {
        Connected session;
        const auto mime = filesmime({session.make(QStringLiteral("a.apk"))});
        QList<bool> answers;
        const auto look = [&](const Request &) {
            answers << dragenter(session.window.get(), overbuttons, mime.get()).accepted;
            dragleave(session.window.get());
        };
        session.dialogs.choose(QString(), look);
        session.dialogs.dismiss(look);
        feature::installapp();
        QCOMPARE(answers, QList<bool>({false, false}));
        QVERIFY(dragenter(session.window.get(), overbuttons, mime.get()).accepted);
        dragleave(session.window.get());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // An APK (its extension in capitals) and a text file, both with blanks and Japanese in their names: the
    // drop runs the command lines, boxes and history entries of the file dialogs' path, in the order dropped,
    // also when dropped on an open panel; the busy flag is false from the drop to the last box's dismissal.
    void dropRunsTheDialogOperations()
    {
        Connected session;
        const QString apk = session.make(QStringLiteral("テスト アプリ.APK"));
        const QString text = session.make(QStringLiteral("メモ 1.txt"));
        session.dialogs.choose(apk);
        session.dialogs.dismiss();
        feature::installapp();
        session.dialogs.answer(true);
        session.dialogs.choose(text);
        session.dialogs.dismiss();
        QTRY_COMPARE(platform::workers().running(), 0);
        feature::pushfile();
        QTRY_COMPARE(platform::workers().running(), 0);
        QTRY_VERIFY(myvariable::get_state_button());
        const QList<Call> dialogpath = session.fakes.calls();
        QCOMPARE(dialogpath, QList<Call>({adbon(adbcommands::install(apk)), adbon(adbcommands::push(text))}));
        const QStringList history = session.newlog();
        session.fakes.clearCalls();
        session.dialogs.clear();

        QVERIFY(open({QStringLiteral("featuregui")}));
        QList<bool> busy;
        const auto look = [&](const Request &) { busy << !myvariable::get_state_button(); };
        session.dialogs.dismiss(look);
        session.dialogs.answer(true, look);
        session.dialogs.dismiss(look);
        QVERIFY(session.drop({apk, text}));

        QCOMPARE(session.fakes.calls(), dialogpath);
        QCOMPARE(session.dialogs.log(), QStringList({installed, pushquestion, pushed}));
        QCOMPARE(busy, QList<bool>({true, true, true}));
        QCOMPARE(session.newlog(), history + history);
        QVERIFY(panel(QStringLiteral("featurepanel")));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // An app bundle, its extension in capitals, dropped with an APK: the bundle's APKs in one session (each one
    // argument), then the APK, each with the install's box and history entry.
    void bundleDropped()
    {
        Connected session;
        session.fakes.actAsDevice(0);
        const QString bundle = session.folder + QStringLiteral("/ゲーム 1.XAPK");
        QVERIFY(zipfixture::write(bundle, {{QStringLiteral("com.example.apk"), "base"},
                                           {QStringLiteral("config.ja.apk"), "ja"}}));
        const QString apk = session.make(QStringLiteral("b.apk"));
        session.dialogs.dismiss();
        session.dialogs.dismiss();
        QVERIFY(session.drop({bundle, apk}));
        const QList<Call> calls = session.fakes.calls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].args.mid(0, 3), QStringList({QStringLiteral("-s"), serial, QStringLiteral("install-multiple")}));
        QCOMPARE(calls[0].args.size(), 5);
        QCOMPARE(calls[1], adbon(adbcommands::install(apk)));
        QCOMPARE(session.dialogs.log(), QStringList({installed, installed}));
        QCOMPARE(session.newlog(), QStringList({QStringLiteral("インストール成功\n"), QStringLiteral("インストール成功\n")}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Several files: each starts once the previous one's box has been dismissed; a failure, with adb's reason
    // under its text, does not stop the next; a refused question skips its file only.
    void severalFilesOneAfterAnother()
    {
        Connected session;
        const QString first = session.make(QStringLiteral("b.apk"));
        const QString second = session.make(QStringLiteral("a 1.txt"));
        const QString skipped = session.make(QStringLiteral("skip.txt"));
        const QString last = session.make(QStringLiteral("c.Apk"));
        session.fakes.answerWithErrors(QStringLiteral("adb"), adbon(adbcommands::push(second)).args, 1, {},
                                       "adb: error: failed to copy 'a 1.txt' to '/sdcard/a 1.txt': remote No space "
                                       "left on device\n");
        QList<int> callsAtBox;
        const auto look = [&](const Request &) { callsAtBox << int(session.fakes.calls().size()); };
        session.dialogs.dismiss(look);
        session.dialogs.answer(true, look);
        session.dialogs.dismiss(look);
        session.dialogs.answer(false, look);
        session.dialogs.dismiss(look);
        QVERIFY(session.drop({first, second, skipped, last}));

        QCOMPARE(session.fakes.calls(),
                 QList<Call>({adbon(adbcommands::install(first)), adbon(adbcommands::push(second)),
                              adbon(adbcommands::install(last))}));
        QCOMPARE(callsAtBox, QList<int>({1, 1, 2, 2, 3}));
        QCOMPARE(
            session.dialogs.log(),
            QStringList({installed, pushquestion,
                         QStringLiteral("error:ファイル転送に失敗しました。接続が切断されている可能性があります。\n"
                                        "原因: No space left on device（端末の空き容量が足りません）"),
                         pushquestion, installed}));
        QCOMPARE(session.newlog(),
                 QStringList({QStringLiteral("インストール成功\n"), QStringLiteral("ファイル転送失敗\n"),
                              QStringLiteral("インストール成功\n")}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("other");   // dropped between two APKs: "folder", "gone", an address, or nothing
        QTest::addColumn<bool>("accepted");   // the drop event itself
        QTest::addColumn<QString>("warning"); // "notconnected", "refused" (naming the other), or none
        const QString refused = QStringLiteral("refused");
        const QString notconnected = QStringLiteral("notconnected");
        QTest::newRow("not connected") << false << false << QString() << true << notconnected;
        QTest::newRow("not connected, a folder too")
            << false << false << QStringLiteral("folder") << true << notconnected;
        QTest::newRow("busy: silently") << true << true << QString() << false << QString();
        QTest::newRow("a folder") << true << false << QStringLiteral("folder") << true << refused;
        QTest::newRow("a file of another computer")
            << true << false << QStringLiteral("https://example.com/a b.apk") << true << refused;
        QTest::newRow("a file that is gone") << true << false << QStringLiteral("gone") << true << refused;
    }

    // A refusal is said once for the whole drop (or not at all, when busy, as a press is dropped) and nothing
    // runs; a folder or anything that is no file of this computer refuses the drop, naming each.
    void refusals()
    {
        QFETCH(bool, connected);
        QFETCH(bool, busy);
        QFETCH(QString, other);
        QFETCH(bool, accepted);
        QFETCH(QString, warning);
        Connected session(connected);
        myvariable::set_state_button(!busy);
        QList<QUrl> urls{QUrl::fromLocalFile(session.make(QStringLiteral("a.apk")))};
        QString name = other;
        if (other == QLatin1String("folder") || other == QLatin1String("gone")) {
            const QString path = session.folder + (other == QLatin1String("folder") ? QStringLiteral("/sub 写真")
                                                                                    : QStringLiteral("/gone.txt"));
            if (other == QLatin1String("folder"))
                QVERIFY(QDir().mkdir(path));
            name = QDir::toNativeSeparators(path);
            urls << QUrl::fromLocalFile(path);
        } else if (!other.isEmpty()) {
            urls << QUrl(other);
        }
        urls << QUrl::fromLocalFile(session.make(QStringLiteral("b.apk")));
        if (!warning.isEmpty())
            session.dialogs.dismiss();
        const auto mime = urlsmime(urls);
        QCOMPARE(dropat(session.window.get(), overbuttons, mime.get()).accepted, accepted);
        QTRY_COMPARE(session.dialogs.requests().size(), warning.isEmpty() ? 0 : 1);
        QCoreApplication::processEvents();
        QCOMPARE(platform::workers().running(), 0);
        const QStringList said = warning.isEmpty()                          ? QStringList()
                                 : warning == QLatin1String("notconnected") ? QStringList{notconnected}
                                                                            : QStringList{refusedwarning + name};
        QCOMPARE(session.dialogs.log(), said);
        QVERIFY(session.fakes.calls().isEmpty());
        QVERIFY(session.newlog().isEmpty());
        QCOMPARE(myvariable::get_state_button(), !busy);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Closing the program while a file's box is open: the files after it do not run, and the busy flag is let go.
    void closingStopsTheRest()
    {
        Connected session;
        const QString first = session.make(QStringLiteral("1.apk"));
        const QString second = session.make(QStringLiteral("2.apk"));
        session.dialogs.dismiss([&](const Request &) { session.dialogs.setClosing(true); });
        QVERIFY(session.drop({first, second}));
        QCOMPARE(session.fakes.calls(), QList<Call>({adbon(adbcommands::install(first))}));
        QVERIFY(myvariable::get_state_button());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
};

QTEST_MAIN(TestNewGuiDrops)
#include "TestNewGuiDrops.moc"

#include "FullListener.h"
#include "NativeText.h"
#include "TestInit.h"
#include "TestNewGuiSupport.h"
#include "adbcommands/adbcommands.h"
#include "myfunction/presence.h"
#include "myvariable/myvariable.h"
#include "platform/Dialogs.h"
#include "platform/Workers.h"

#include <QDir>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>


using namespace tarvex;
using namespace newguitest;
using Call = FakeTools::Call;

namespace {
QStringList exports(const Session &session)
{
    return QDir(session.file(QStringLiteral("logs"))).entryList(QDir::Files);
}

using Run = FakeTools::Run;
constexpr auto *words = &FakeTools::words;
} // namespace

// The exit of the dark front-end: what closing the window does, in which order, and that it neither asks
// nor waits for a busy worker, while the program's drain does wait for it.
class TestNewGuiExit : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
    }

    void exit_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("savelogAtStart");
        QTest::addColumn<bool>("savelogAtExit");
        QTest::newRow("idle") << false << false << false;
        QTest::newRow("connected") << true << false << false;
        QTest::newRow("save-log switched on during the run") << false << false << true;
        QTest::newRow("save-log switched off during the run") << true << true << false;
        QTest::newRow("connected, save-log on") << true << true << true;
    }

    // "adb disconnect" only while connected, its failure unseen; the export only when save-log is true in
    // the file at that moment; the presence flag cleared; no box, no history entry, no other state change.
    void exit()
    {
        QFETCH(bool, connected);
        QFETCH(bool, savelogAtStart);
        QFETCH(bool, savelogAtExit);
        Session session;
        session.writeconfig(false, savelogAtStart, false, true);
        session.window = newgui::startup();
        myvariable::set_androidstatus(connected);
        myvariable::set_connecting_ip(QStringLiteral("10.0.0.5"));
        myvariable::set_discordrpc_status(true);
        session.writeconfig(false, savelogAtExit, false, true);
        session.fakes.answer(QStringLiteral("adb"), {QStringLiteral("disconnect")}, 1, "error: no such device\n");
        const QStringList history = myvariable::get_log();

        // While "adb disconnect" runs the window stays; it closes when the exit has ended.
        QCOMPARE(session.window->close(), !connected);
        QVERIFY(unguarded());

        const QList<Call> disconnect{{QStringLiteral("adb"), adbcommands::disconnect().args}};
        QCOMPARE(session.fakes.calls(), connected ? disconnect : QList<Call>());
        QCOMPARE(exports(session).size(), savelogAtExit ? 1 : 0);
        if (savelogAtExit)
            QCOMPARE(exportedText(readfile(session.file(QStringLiteral("logs/")) + exports(session).first())),
                     history.join(QString()));
        QVERIFY(!myvariable::get_discordrpc_status());
        QCOMPARE(myvariable::get_anbroidstatus(), connected);
        QCOMPARE(myvariable::get_connecting_ip(), std::optional<QString>(QStringLiteral("10.0.0.5")));
        QCOMPARE(myvariable::get_log(), history);
        QVERIFY(session.dialogs.requests().isEmpty());
        QVERIFY(!session.window->isVisible());
    }

    // A file removed during the run: no export, nothing shown, the exit still completes.
    void exitWithoutAFile()
    {
        Session session;
        session.start();
        QVERIFY(QFile::remove(session.file(QStringLiteral("config.json"))));
        myvariable::set_discordrpc_status(true);
        QVERIFY(session.window->close());
        QVERIFY(exports(session).isEmpty());
        QVERIFY(!myvariable::get_discordrpc_status());
        QVERIFY(session.dialogs.requests().isEmpty());
    }

    // Started with discord-rpc on, the presence flag is set while the window runs and cleared by the exit;
    // the presence worker then ends.
    void presenceStops()
    {
        Session session;
        session.start(true);
        QVERIFY(myvariable::get_discordrpc_status());
        QVERIFY(session.window->close());
        QVERIFY(!myvariable::get_discordrpc_status());
        QTRY_COMPARE(platform::workers().running(), 0);
    }

    // Closing while a worker is held busy: no question, the event loop ends at once; the program's drain
    // then waits until the worker has run its commands to the end, and no box is shown after the loop.
    void closeWhileAWorkerRuns()
    {
        Session session;
        session.start();
        session.fakes.deviceListed(true);
        session.fakes.hold(QStringLiteral("adb"), {QStringLiteral("connect"), QStringLiteral("10.0.0.8")},
                           QStringLiteral("connect"));
        QVERIFY(open({QStringLiteral("connectgui")}));
        child<QLineEdit>(panel(QStringLiteral("connectpanel")), QStringLiteral("ipaddress"))
            ->setText(QStringLiteral("10.0.0.8"));
        QVERIFY(press(panel(QStringLiteral("connectpanel")), QStringLiteral("connectandroid")));
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("connect")));
        QVERIFY(!myvariable::get_state_button());

        QTimer::singleShot(0, session.window.get(), [&session] { session.window->close(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!session.window->isVisible());
        QCOMPARE(platform::workers().running(), 1);

        // As the entry does once the loop has ended: no more boxes, then wait for the workers.
        session.dialogs.setClosing(true);
        QTimer::singleShot(0, [&session] { session.fakes.release(QStringLiteral("connect")); });
        platform::workers().drain();
        QCOMPARE(platform::workers().running(), 0);
        QCOMPARE(session.fakes.calls(),
                 QList<Call>({{QStringLiteral("adb"), adbcommands::connect(QStringLiteral("10.0.0.8")).args},
                              {QStringLiteral("adb"), adbcommands::devices().args}}));
        QVERIFY(session.dialogs.requests().isEmpty());
        QVERIFY(myvariable::get_state_button());
    }

    // Closing while the presence worker waits to connect to a Discord whose listen queue is full: the exit's
    // stop releases it, so the drain returns.
    void closeWhilePresenceWaitsToConnect()
    {
#ifdef _WIN32
        QSKIP("opening a Windows named pipe never waits for the peer: a busy pipe fails at once");
#else
        QTemporaryDir runtime;
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const auto restore = qScopeGuard([&oldRuntime] {
            myfunction::resetpresence();
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
        });
        FullListener listener(runtime.filePath(QStringLiteral("discord-ipc-0")));
        QVERIFY(listener.full());
        {
            Session session;
            session.start(true);
            QTRY_VERIFY(threadsNamed(QStringLiteral("discordrpc")).size() == 1 &&
                        asleep(threadsNamed(QStringLiteral("discordrpc")).first()));

            QTimer::singleShot(0, session.window.get(), [&session] { session.window->close(); });
            QCOMPARE(QApplication::exec(), 0);
            QVERIFY(!myvariable::get_discordrpc_status());
            // As the entry does once the loop has ended.
            session.dialogs.setClosing(true);
            myfunction::stoppresence();
            session.workers.drain();
            QCOMPARE(session.workers.running(), 0);
            QVERIFY(session.dialogs.requests().isEmpty());
        }
#endif
    }

    void closeWhileCommandsHang_data()
    {
        QTest::addColumn<QStringList>("presses"); // one after the other, each on whatever lies on top
        QTest::addColumn<QStringList>("entries"); // "name=text", typed into the top panel before the last press
        QTest::addColumn<QList<Run>>("runs");     // every adb command line the worker runs, in order
        const QByteArray header("List of devices attached\n");
        QTest::newRow("connect") << QStringList{QStringLiteral("connectgui"), QStringLiteral("connectandroid")}
                                 << QStringList{QStringLiteral("ipaddress=10.0.0.8")}
                                 << QList<Run>{
                                        {adbcommands::connect(QStringLiteral("10.0.0.8")).args, {}, true},
                                        {adbcommands::devices().args, header + "10.0.0.8:5555\tdevice\n\n", true}};
        QTest::newRow("device list") << QStringList{QStringLiteral("connectgui"), QStringLiteral("devicelistgui")}
                                     << QStringList() << QList<Run>{{words("devices -l"), {}, true}};
        QTest::newRow("Wi-Fi switch's route")
            << QStringList{QStringLiteral("connectgui"), QStringLiteral("wifiandroid")}
            << QStringList{QStringLiteral("ipaddress=R58M20ABCDE")}
            << QList<Run>{{words("devices -l"), header + "R58M20ABCDE device usb:1-1 transport_id:1\n\n", false},
                          {words("-s R58M20ABCDE shell ip route"), {}, true}};
        QTest::newRow("pairing") << QStringList{QStringLiteral("connectgui"), QStringLiteral("pairinggui"),
                                                QStringLiteral("pairandroid")}
                                 << QStringList{QStringLiteral("pairingaddress=192.168.0.5:37123"),
                                                QStringLiteral("pairingcode=654321")}
                                 << QList<Run>{{words("pair 192.168.0.5:37123 654321"), {}, true}};
        QTest::newRow("QR code's wait") << QStringList{QStringLiteral("connectgui"), QStringLiteral("pairinggui"),
                                                       QStringLiteral("qrpairinggui")}
                                        << QStringList()
                                        << QList<Run>{{words("mdns check"),
                                                       "mdns daemon version [Openscreen discovery 0.0.0]\n", false},
                                                      {words("mdns services"), {}, true}};
    }

    // Closing while the worker's commands never return: once the grace has passed the drain ends them, the
    // one the worker starts afterwards too, so the program ends; the worker finishes as after a failed
    // command, and nothing is shown.
    void closeWhileCommandsHang()
    {
        QFETCH(QStringList, presses);
        QFETCH(QStringList, entries);
        QFETCH(QList<Run>, runs);
        Session session;
        session.start();
        const QList<Call> expected = session.fakes.script(runs);
        QVERIFY(open(presses.mid(0, presses.size() - 1)));
        for (const QString &entry : entries)
            child<QLineEdit>(toppanel(), entry.section(QLatin1Char('='), 0, 0))
                ->setText(entry.section(QLatin1Char('='), 1));
        QVERIFY(press(toppanel(), presses.last()));
        QTRY_VERIFY(session.fakes.isHeld(FakeTools::firstHeld(runs)));

        QTimer::singleShot(0, session.window.get(), [&session] { session.window->close(); });
        QCOMPARE(QApplication::exec(), 0);
        session.dialogs.setClosing(true);
        session.workers.drain(); // nothing releases the held commands

        QCOMPARE(session.workers.running(), 0);
        // Past the grace the next command is ended at its first end check (100 ms): where programs start slowly
        // (under Wine, in the sanitizer build on a loaded machine) that can come before the fake has even
        // recorded its call.
        const QList<Call> calls = session.fakes.calls();
        QVERIFY2(calls.size() > FakeTools::firstHeld(runs).toInt() && calls == expected.mid(0, calls.size()),
                 qPrintable(QStringLiteral("%1 calls").arg(calls.size())));
        QVERIFY(session.dialogs.requests().isEmpty());
        QVERIFY(!myvariable::get_anbroidstatus());
        QVERIFY(myvariable::get_state_button());
    }

    void closeWhileABoxIsOpen_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("address"); // typed into the connect panel
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("box");
        QTest::newRow("handler's warning")
            << "connect"
            << "connectandroid" << QString() << false << QStringLiteral("warning:アドレスを入力してください");
        QTest::newRow("worker's error box") << "connect"
                                            << "connectandroid" << QStringLiteral("10.0.0.9") << false
                                            << QStringLiteral("error:10.0.0.9に接続できませんでした");
        QTest::newRow("handler's question, dismissed as Cancel")
            << "feature"
            << "nonmarketapp" << QString() << true
            << QStringLiteral("retry:androidのバージョンによって機能しない場合があります。よろしいですか？");
    }

    // The window's close request while a box is open ends the program as the exit describes: the box is
    // dismissed as if closed (a question as Cancel, so its command never runs), the exit runs, the loop ends.
    void closeWhileABoxIsOpen()
    {
        QFETCH(QString, panel);
        QFETCH(QString, button);
        QFETCH(QString, address);
        QFETCH(bool, connected);
        QFETCH(QString, box);
        Session session;
        session.writeconfig(false, true, false, true);
        session.window = newgui::startup();
        myvariable::set_androidstatus(connected);
        session.fakes.deviceListed(false);
        QVERIFY(open({panel + QStringLiteral("gui")}));
        if (!address.isEmpty())
            child<QLineEdit>(newguitest::panel(panel + QStringLiteral("panel")), QStringLiteral("ipaddress"))
                ->setText(address);
        // The close button pressed while the box is up (what the window system filter hands on).
        const auto closeButton = [window = session.window.get()](const ScriptedDialogs::Request &) {
            platform::dialogs().closeRequested(window, [window] { window->close(); });
        };
        if (box.startsWith(QLatin1String("retry:")))
            session.dialogs.answer(true, closeButton); // the user would have said Retry, but never did
        else
            session.dialogs.dismiss(closeButton);
        const QList<Call> before = session.fakes.calls();

        QTimer::singleShot(0, session.window.get(),
                           [&] { press(newguitest::panel(panel + QStringLiteral("panel")), button); });
        QCOMPARE(QApplication::exec(), 0);
        session.workers.drain();

        QCOMPARE(session.dialogs.log(), QStringList({box}));
        QCOMPARE(session.dialogs.dismissals(), 1);
        QVERIFY(!session.window->isVisible());
        QVERIFY(session.dialogs.closing());
        QList<Call> calls = before;
        if (!address.isEmpty())
            calls << Call{QStringLiteral("adb"), adbcommands::connect(address).args}
                  << Call{QStringLiteral("adb"), adbcommands::devices().args};
        if (connected)
            calls << Call{QStringLiteral("adb"), adbcommands::disconnect().args}; // the exit's
        QCOMPARE(session.fakes.calls(), calls);
        QCOMPARE(exports(session).size(), 1);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
};

QTEST_MAIN(TestNewGuiExit)
#include "TestNewGuiExit.moc"

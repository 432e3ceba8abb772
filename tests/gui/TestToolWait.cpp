// While fastboot runs (its presence check, the bootloader-mode test or an operation's command), both front-ends
// go on handling events, drop the user's presses, and carry on with the operation once fastboot has answered; the
// classic start does the same while "adb version" runs, and so do 切断 and the exit while "adb disconnect" runs.
#include "NativeText.h"
#include "TestClassicSupport.h"
#include "TestNewGuiSupport.h"
#include "myvariable/myvariable.h"
#include "platform/InputGuard.h"

#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

const QByteArray bootloaderDevice("0123456789ABCDEF\tfastboot\n");
const QString fastbootProgram = QStringLiteral("fastboot");
const FakeTools::Call disconnectCall{QStringLiteral("adb"), {QStringLiteral("disconnect")}};

// The event loop runs: a queued call is delivered.
bool eventsHandled()
{
    bool delivered = false;
    QMetaObject::invokeMethod(qApp, [&] { delivered = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return delivered; });
}

QStringList exports(const QString &workdir)
{
    return QDir(workdir + QStringLiteral("/logs")).entryList(QDir::Files);
}

// An exit run from the event loop, and what the loop saw while the exit's "adb disconnect" waited.
struct ExitRun
{
    int code = -1;            // what the loop returned, once the exit had ended it
    bool seen = false;        // the loop turned while the command was held
    bool windowShown = false; // then: the window was still there
    bool guarded = false;     // then: presses were dropped
};

// Closes the window from the event loop and runs the loop until the exit ends it. `calls`: how many calls the
// fakes have recorded once the exit's "adb disconnect" runs.
ExitRun closeUntilExit(FakeTools &fakes, QWidget *window, qsizetype calls)
{
    ExitRun run;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (!run.seen && fakes.isHeld(QStringLiteral("held")) && fakes.calls().size() == calls)
            run = {-1, true, window->isVisible(), tarvex::platform::InputGuard::raised()};
    });
    poll.start(20);
    QTimer::singleShot(0, window, [window] { window->close(); });
    run.code = QApplication::exec();
    return run;
}

// Releases a held command when the test says so, or after a safety wait: a GUI thread that blocks on fastboot
// gets control back only then, so the test fails instead of hanging.
class Releaser
{
public:
    Releaser(FakeTools &fakes, const QString &name)
        : m_thread([this, &fakes, name] {
              for (int i = 0; i < 2000 && !m_go; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              m_released = true;
              fakes.release(name);
          })
    {
    }
    ~Releaser()
    {
        m_go = true;
        m_thread.join();
    }
    Releaser(const Releaser &) = delete;
    Releaser &operator=(const Releaser &) = delete;

    void release() { m_go = true; }
    bool released() const { return m_released; }

private:
    std::atomic<bool> m_go{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

} // namespace

class TestToolWait : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        tarvex::myvariable::reset();
    }

    void newFrontEnd_data()
    {
        QTest::addColumn<QString>("button"); // on the fastboot panel; empty: the panel's opening
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<bool>("bootloader");
        QTest::addColumn<QStringList>("boxes"); // after the release
        QTest::newRow("opening: fastboot --version") << QString() << QStringList{QStringLiteral("--version")} << false
                                                     << QStringList();
        QTest::newRow("boot android: the bootloader-mode test")
            << QStringLiteral("boot_android") << QStringList{QStringLiteral("devices")} << false
            << QStringList{QStringLiteral("error:ブートローダが起動されていません。起動してから再度実行してください。")};
        QTest::newRow("unlock: the command, after the question")
            << QStringLiteral("bootloader_unlock") << QStringList{QStringLiteral("flashing"), QStringLiteral("unlock")}
            << true
            << QStringList{QStringLiteral(
                               "retry:ブートローダのアンロックを行うとデータが完全初期化されます。自己責任の上実行してください。"),
                           QStringLiteral(
                               "info:実行成功しました。端末の指示にしたがってブートローダのアンロックをしてください。")};
    }

    // While fastboot hangs the press has returned, the event loop runs, and presses on the window are dropped:
    // neither Back nor a second operation does anything. Released, the operation ends as it always did.
    void newFrontEnd()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, held);
        QFETCH(bool, bootloader);
        QFETCH(QStringList, boxes);
        using namespace newguitest;
        Session session;
        session.start();
        if (!button.isEmpty())
            QVERIFY(open({QStringLiteral("fastbootgui")}));
        if (bootloader)
            session.fakes.answer(fastbootProgram, {QStringLiteral("devices")}, 0, bootloaderDevice);
        session.fakes.hold(fastbootProgram, held, QStringLiteral("held"));
        session.fakes.clearCalls();
        for (const QString &box : boxes)
            box.startsWith(QLatin1String("retry:")) ? session.dialogs.answer(true) : session.dialogs.dismiss();
        Releaser releaser(session.fakes, QStringLiteral("held"));

        QWidget *top = button.isEmpty() ? tarvex::newgui::maingui() : panel(QStringLiteral("fastbootpanel"));
        QTest::mouseClick(child<QAbstractButton>(top, button.isEmpty() ? QStringLiteral("fastbootgui") : button),
                          Qt::LeftButton);
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("held")));
        QVERIFY2(!releaser.released(), "the press returned only once fastboot had answered");
        QVERIFY(tarvex::platform::InputGuard::raised());
        bool delivered = false;
        QMetaObject::invokeMethod(qApp, [&] { delivered = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(delivered);

        const QList<FakeTools::Call> before = session.fakes.calls();
        if (button.isEmpty()) {
            QTest::mouseClick(child<QAbstractButton>(tarvex::newgui::maingui(), QStringLiteral("aboutgui")),
                              Qt::LeftButton);
            QVERIFY(!toppanel());
        } else {
            QWidget *fastbootpanel = panel(QStringLiteral("fastbootpanel"));
            QTest::mouseClick(child<QAbstractButton>(fastbootpanel, QStringLiteral("destroyframe")), Qt::LeftButton);
            QTest::mouseClick(child<QAbstractButton>(fastbootpanel, QStringLiteral("reboot_bootloader")),
                              Qt::LeftButton);
            QCOMPARE(toppanel(), fastbootpanel);
        }
        QCOMPARE(session.fakes.calls(), before);

        releaser.release();
        QVERIFY(unguarded());
        QCOMPARE(session.dialogs.log(), boxes);
        if (button.isEmpty())
            QVERIFY(panel(QStringLiteral("fastbootpanel")));
        QTest::mouseClick(child<QAbstractButton>(toppanel(), QStringLiteral("destroyframe")), Qt::LeftButton);
        QVERIFY(!panel(QStringLiteral("fastbootpanel"))); // input is taken again
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void classicFrontEnd_data()
    {
        QTest::addColumn<QString>("opener"); // how the waiting step is reached
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("fastboot window: fastboot --version")
            << QStringLiteral("window") << QStringList{QStringLiteral("--version")} << QStringList() << QStringList();
        QTest::newRow("boot android: the command")
            << QStringLiteral("boot_android_button") << QStringList{QStringLiteral("reboot")}
            << QStringList{QStringLiteral("info:Androidの起動に成功しました")}
            << QStringList{QStringLiteral("Androidの起動成功")};
        QTest::newRow("recovery install: the bootloader-mode test")
            << QStringLiteral("install_button") << QStringList{QStringLiteral("devices")}
            << QStringList{QStringLiteral("info:書き込みに成功しました")} << QStringList();
    }

    // The same in the classic front-end, whose main window drops its presses too.
    void classicFrontEnd()
    {
        QFETCH(QString, opener);
        QFETCH(QStringList, held);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, history);
        using namespace classictest;
        Session session;
        QVERIFY(session.start());
        const QString image = session.file(QStringLiteral("r.img"));
        if (opener != QLatin1String("window"))
            session.trigger(QStringLiteral("fastbootgui_action"));
        if (opener == QLatin1String("install_button")) {
            QTest::mousePress(session.find(QStringLiteral("fastbootgui"))
                                  ->findChild<QPushButton *>(QStringLiteral("installrecoverygui_button")),
                              Qt::LeftButton);
            session.dialogs.choose(image);
            QTest::mousePress(session.find(QStringLiteral("installrecoverygui"))
                                  ->findChild<QPushButton *>(QStringLiteral("select_button")),
                              Qt::LeftButton);
        }
        session.fakes.answer(fastbootProgram, {QStringLiteral("devices")}, 0, bootloaderDevice);
        session.fakes.hold(fastbootProgram, held, QStringLiteral("held"), 0,
                           held == QStringList{QStringLiteral("devices")} ? bootloaderDevice : QByteArray());
        session.fakes.clearCalls();
        for (qsizetype i = 0; i < boxes.size(); ++i)
            session.dialogs.dismiss();
        Releaser releaser(session.fakes, QStringLiteral("held"));

        if (opener == QLatin1String("window"))
            session.find<QAction>(QStringLiteral("fastbootgui_action"))->trigger();
        else
            QTest::mousePress(session.find<QPushButton>(opener), Qt::LeftButton);
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("held")));
        QVERIFY2(!releaser.released(), "the press returned only once fastboot had answered");
        bool delivered = false;
        QMetaObject::invokeMethod(qApp, [&] { delivered = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(delivered);

        const QList<FakeTools::Call> before = session.fakes.calls();
        const qsizetype asked = session.dialogs.requests().size();
        QTest::mouseClick(session.button(QStringLiteral("disconnect_button")), Qt::LeftButton); // would warn
        QCOMPARE(session.dialogs.requests().size(), asked);
        QCOMPARE(session.fakes.calls(), before);

        releaser.release();
        QVERIFY(settled());
        QVERIFY(session.idle());
        QCOMPARE(session.dialogs.log().mid(session.dialogs.log().size() - boxes.size()), boxes);
        QCOMPARE(session.newhistory(), history);
        if (opener == QLatin1String("window"))
            QVERIFY(session.find(QStringLiteral("fastbootgui")));
        session.dialogs.dismiss();
        session.click(QStringLiteral("disconnect_button")); // input is taken again
        QCOMPARE(session.dialogs.log().last(), QStringLiteral("warning:すでに切断されています"));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // 切断 while "adb disconnect" hangs: the press has returned, the event loop runs, presses on the panel are
    // dropped (Back, 切断 again); released, the disconnect reports as it always did.
    void newFrontEndDisconnect()
    {
        using namespace newguitest;
        Session session;
        session.start();
        tarvex::myvariable::set_androidstatus(true);
        tarvex::myvariable::set_connecting_ip(QStringLiteral("10.0.0.5"));
        QVERIFY(open({QStringLiteral("connectgui")}));
        session.fakes.hold(disconnectCall.program, disconnectCall.args, QStringLiteral("held"));
        session.fakes.clearCalls();
        session.dialogs.dismiss();
        const QStringList history = tarvex::myvariable::get_log();
        Releaser releaser(session.fakes, QStringLiteral("held"));

        QWidget *connectpanel = panel(QStringLiteral("connectpanel"));
        QTest::mouseClick(child<QAbstractButton>(connectpanel, QStringLiteral("disconnectandroid")), Qt::LeftButton);
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("held")));
        QVERIFY2(!releaser.released(), "the press returned only once adb had answered");
        QVERIFY(tarvex::platform::InputGuard::raised());
        QVERIFY(eventsHandled());
        QTest::mouseClick(child<QAbstractButton>(connectpanel, QStringLiteral("disconnectandroid")), Qt::LeftButton);
        QTest::mouseClick(child<QAbstractButton>(connectpanel, QStringLiteral("destroyframe")), Qt::LeftButton);
        QCOMPARE(toppanel(), connectpanel);
        QCOMPARE(session.fakes.calls(), QList<FakeTools::Call>({disconnectCall}));
        QVERIFY(session.dialogs.requests().isEmpty());
        QVERIFY(tarvex::myvariable::get_anbroidstatus());

        releaser.release();
        QVERIFY(unguarded());
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("info:切断しました")}));
        QCOMPARE(tarvex::myvariable::get_log(), history + QStringList({QStringLiteral("切断成功\n")}));
        QVERIFY(!tarvex::myvariable::get_anbroidstatus());
        QCOMPARE(tarvex::myvariable::get_connecting_ip(), std::nullopt);
        QCOMPARE(session.fakes.calls(), QList<FakeTools::Call>({disconnectCall}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // The same in the classic front-end.
    void classicDisconnect()
    {
        using namespace classictest;
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        session.fakes.hold(disconnectCall.program, disconnectCall.args, QStringLiteral("held"));
        session.dialogs.dismiss();
        Releaser releaser(session.fakes, QStringLiteral("held"));

        QTest::mouseClick(session.button(QStringLiteral("disconnect_button")), Qt::LeftButton);
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("held")));
        QVERIFY2(!releaser.released(), "the press returned only once adb had answered");
        QVERIFY(tarvex::platform::InputGuard::raised());
        QVERIFY(eventsHandled());
        QTest::mouseClick(session.button(QStringLiteral("disconnect_button")), Qt::LeftButton);
        QTest::mouseClick(session.button(QStringLiteral("reconnect_button")), Qt::LeftButton);
        QCOMPARE(session.fakes.calls(), QList<Call>({disconnectCall}));
        QVERIFY(session.dialogs.requests().isEmpty());
        QVERIFY(tarvex::classic::get_androidstatus());

        releaser.release();
        QVERIFY(settled());
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("info:切断しました")}));
        QCOMPARE(session.newhistory(), QStringList({QStringLiteral("切断しました")}));
        QVERIFY(!tarvex::classic::get_androidstatus());
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QCOMPARE(session.fakes.calls(), QList<Call>({disconnectCall}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void exitWhileDisconnectHangs_data()
    {
        QTest::addColumn<bool>("pressed"); // 切断 was pressed before the close, and waits too
        QTest::newRow("closed while connected") << false;
        QTest::newRow("closed while 切断 waits") << true;
    }

    // The close request while "adb disconnect" never returns: the window stays and goes on handling events, presses
    // dropped; once the grace for a running command has passed, the command is ended and the exit goes on as
    // always (the history export, the presence flag cleared, the window closed, the event loop ended). 切断's box and
    // history entry never come.
    void newFrontEndExitWhileDisconnectHangs()
    {
        QFETCH(bool, pressed);
        using namespace newguitest;
        Session session;
        session.writeconfig(false, true, false, true);
        session.window = tarvex::newgui::startup();
        tarvex::myvariable::set_androidstatus(true);
        tarvex::myvariable::set_discordrpc_status(true);
        session.fakes.hold(disconnectCall.program, disconnectCall.args, QStringLiteral("held"));
        session.fakes.clearCalls();
        Releaser releaser(session.fakes, QStringLiteral("held")); // never released by the test
        if (pressed) {
            QVERIFY(open({QStringLiteral("connectgui")}));
            QTest::mouseClick(
                child<QAbstractButton>(panel(QStringLiteral("connectpanel")), QStringLiteral("disconnectandroid")),
                Qt::LeftButton);
            QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("held")));
        }
        const QStringList history = tarvex::myvariable::get_log();

        const ExitRun run = closeUntilExit(session.fakes, session.window.get(), pressed ? 2 : 1);
        QCOMPARE(run.code, 0);
        QVERIFY2(!releaser.released(), "the exit went on only once adb had been released");
        QVERIFY2(run.seen, "the event loop did not run while adb disconnect waited");
        QVERIFY(run.windowShown);
        QVERIFY(run.guarded);

        QVERIFY(!session.window->isVisible());
        QVERIFY(unguarded()); // 切断's step too, when it waited
        QCOMPARE(session.fakes.calls(), QList<FakeTools::Call>(pressed ? 2 : 1, disconnectCall));
        const QStringList files = exports(session.dir.path());
        QCOMPARE(files.size(), 1);
        QCOMPARE(exportedText(readfile(session.file(QStringLiteral("logs/")) + files.first())),
                 history.join(QString()));
        QVERIFY(!tarvex::myvariable::get_discordrpc_status());
        QCOMPARE(tarvex::myvariable::get_log(), history);
        QVERIFY(tarvex::myvariable::get_anbroidstatus());
        QVERIFY(session.dialogs.requests().isEmpty());
    }
    void newFrontEndExitWhileDisconnectHangs_data() { exitWhileDisconnectHangs_data(); }

    // The same in the classic front-end, after its question.
    void classicExitWhileDisconnectHangs()
    {
        QFETCH(bool, pressed);
        using namespace classictest;
        Session session;
        QVERIFY(session.writeconfig(false, true, false, false));
        QVERIFY(session.start());
        QVERIFY(session.connect());
        tarvex::classic::set_discordrpcstatus(true);
        session.fakes.hold(disconnectCall.program, disconnectCall.args, QStringLiteral("held"));
        Releaser releaser(session.fakes, QStringLiteral("held")); // never released by the test
        if (pressed) {
            QTest::mouseClick(session.button(QStringLiteral("disconnect_button")), Qt::LeftButton);
            QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("held")));
        }
        const QString panel = session.find<QTextEdit>(QStringLiteral("logs_text"))->toPlainText();
        session.dialogs.answer(true);

        const ExitRun run = closeUntilExit(session.fakes, session.window.get(), pressed ? 2 : 1);
        QCOMPARE(run.code, 0);
        QVERIFY2(!releaser.released(), "the exit went on only once adb had been released");
        QVERIFY2(run.seen, "the event loop did not run while adb disconnect waited");
        QVERIFY(run.windowShown);
        QVERIFY(run.guarded);

        QVERIFY(!session.window->isVisible());
        QVERIFY(settled());
        QCOMPARE(session.fakes.calls(), QList<Call>(pressed ? 2 : 1, disconnectCall));
        const QStringList files = exports(session.dir.path());
        QCOMPARE(files.size(), 1);
        QCOMPARE(exportedText(readfile(session.file(QStringLiteral("logs/")) + files.first())),
                 panel + QLatin1Char('\n'));
        QVERIFY(!tarvex::classic::get_discordrpcstatus());
        QVERIFY(tarvex::classic::get_androidstatus());
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("yesno:終了しますか?")}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
    void classicExitWhileDisconnectHangs_data() { exitWhileDisconnectHangs_data(); }

    // The classic start: while "adb version" hangs the event loop runs and no window is there yet; once adb has
    // answered, the window is built and shown.
    void classicStart()
    {
        using namespace classictest;
        Session session;
        QVERIFY(session.writeconfig(false, false, false, false));
        session.fakes.hold(QStringLiteral("adb"), {QStringLiteral("version")}, QStringLiteral("held"));
        Releaser releaser(session.fakes, QStringLiteral("held"));
        auto started = std::make_shared<std::optional<std::unique_ptr<QWidget>>>();
        tarvex::classic::startup(QSize(1920, 1080),
                                 [started](std::unique_ptr<QWidget> window) { *started = std::move(window); });
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("held")));
        QVERIFY2(!releaser.released(), "the start returned only once adb had answered");
        bool delivered = false;
        QMetaObject::invokeMethod(qApp, [&] { delivered = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(delivered);
        QVERIFY(!started->has_value());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());

        releaser.release();
        QTRY_VERIFY(started->has_value());
        session.window = std::move(**started);
        QVERIFY(session.window && session.window->isVisible());
        QCOMPARE(session.status(), QStringLiteral("待機中"));
    }
};

QTEST_MAIN(TestToolWait)
#include "TestToolWait.moc"

// While "adb disconnect" runs (pressed as 切断, or at the exit), both front-ends go on handling events and drop
// the user's presses; 切断 goes on once adb has answered, and the exit at the latest once the grace for a running
// command has passed, when the command is ended.
#include "NativeText.h"
#include "Releaser.h"
#include "TestClassicSupport.h"
#include "TestNewGuiSupport.h"
#include "myvariable/myvariable.h"
#include "platform/InputGuard.h"

#include <QTest>
#include <QTimer>

namespace {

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

// The exit ended the loop without adb being released; while adb was held the loop turned with the window still
// shown and its input dropped.
void verifyWentOn(const ExitRun &run, const Releaser &releaser)
{
    QCOMPARE(run.code, 0);
    QVERIFY2(!releaser.released(), "the exit went on only once adb had been released");
    QVERIFY2(run.seen, "the event loop did not run while adb disconnect waited");
    QVERIFY(run.windowShown);
    QVERIFY(run.guarded);
}

} // namespace

class TestDisconnectWait : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        tarvex::myvariable::reset();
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
        verifyWentOn(run, releaser);
        if (QTest::currentTestFailed())
            return;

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
        verifyWentOn(run, releaser);
        if (QTest::currentTestFailed())
            return;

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
};

QTEST_MAIN(TestDisconnectWait)
#include "TestDisconnectWait.moc"

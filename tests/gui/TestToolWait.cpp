// While fastboot runs (its presence check, the bootloader-mode test or an operation's command), both front-ends
// go on handling events, drop the user's presses, and carry on with the operation once fastboot has answered; the
// classic start does the same while "adb version" runs.
#include "Releaser.h"
#include "TestClassicSupport.h"
#include "TestNewGuiSupport.h"
#include "myvariable/myvariable.h"
#include "platform/InputGuard.h"

#include <QTest>

namespace {

// A `fastboot devices` answer with one device: serial, tab, mode, newline. Rows that need the
// bootloader-mode test to pass script it as the output of that query.
const QByteArray bootloaderDevice("0123456789ABCDEF\tfastboot\n");
const QString fastbootProgram = QStringLiteral("fastboot");

} // namespace

class TestToolWait : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row as well, so no row starts from the variables the
    // previous one left behind.
    void init()
    {
        failOnThreadWarnings();
        tarvex::myvariable::reset();
    }

    void newFrontEnd_data()
    {
        QTest::addColumn<QString>("button"); // on the fastboot panel; empty: the panel's opening
        // Arguments of the fastboot call that is made to hang.
        QTest::addColumn<QStringList>("held");
        // Whether `fastboot devices` is scripted to report a device.
        QTest::addColumn<bool>("bootloader");
        QTest::addColumn<QStringList>("boxes"); // after the release
        QTest::newRow("opening: fastboot --version") << QString() << QStringList{QStringLiteral("--version")} << false
                                                     << QStringList();
        // No device is scripted here, so the released query leads to the error box and not to a
        // reboot.
        QTest::newRow("boot android: the bootloader-mode test")
            << QStringLiteral("boot_android") << QStringList{QStringLiteral("devices")} << false
            << QStringList{QStringLiteral("error:ブートローダが起動されていません。起動してから再度実行してください。")};
        // The question comes before the command that hangs, the info box after it; the mode test
        // in between passes because a device is scripted.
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
        // The opening row clicks the panel's own opener further down, so the panel must not be
        // open yet.
        if (!button.isEmpty())
            QVERIFY(open({QStringLiteral("fastbootgui")}));
        if (bootloader)
            session.fakes.answer(fastbootProgram, {QStringLiteral("devices")}, 0, bootloaderDevice);
        session.fakes.hold(fastbootProgram, held, QStringLiteral("held"));
        session.fakes.clearCalls();
        // Answers are queued in the order the boxes will come. The retry question needs a yes, or
        // the unlock would end there and never reach the held command; for that row this gives
        // answer(true), then dismiss().
        for (const QString &box : boxes)
            box.startsWith(QLatin1String("retry:")) ? session.dialogs.answer(true) : session.dialogs.dismiss();
        Releaser releaser(session.fakes, QStringLiteral("held"));

        QWidget *top = button.isEmpty() ? tarvex::newgui::maingui() : panel(QStringLiteral("fastbootpanel"));
        QTest::mouseClick(child<QAbstractButton>(top, button.isEmpty() ? QStringLiteral("fastbootgui") : button),
                          Qt::LeftButton);
        // The command may start only after the click has returned, so this keeps the event loop
        // turning until fastboot is reached.
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("held")));
        // A click that blocked would get here too, but only after the hold had ended; the hold
        // still standing is what proves that the press came back early.
        QVERIFY2(!releaser.released(), "the press returned only once fastboot had answered");
        QVERIFY(tarvex::platform::InputGuard::raised());
        bool delivered = false;
        // A queued call runs only when the GUI thread gets to its posted events, so its arrival
        // shows the thread is not stuck in the wait.
        QMetaObject::invokeMethod(qApp, [&] { delivered = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(delivered);

        // Compared again after the presses below: an equal list means none of them started a
        // command.
        const QList<FakeTools::Call> before = session.fakes.calls();
        // With the panel still to come, a different button of the main window is pressed; the
        // absence of a top panel shows that its page did not open.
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
        // Waiting for the guard to go comes before reading the log, as the operation shows its
        // remaining boxes only after the release.
        QVERIFY(unguarded());
        QCOMPARE(session.dialogs.log(), boxes);
        if (button.isEmpty())
            QVERIFY(panel(QStringLiteral("fastbootpanel")));
        // The same Back button that was ignored during the wait now removes the panel.
        QTest::mouseClick(child<QAbstractButton>(toppanel(), QStringLiteral("destroyframe")), Qt::LeftButton);
        QVERIFY(!panel(QStringLiteral("fastbootpanel"))); // input is taken again
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void classicFrontEnd_data()
    {
        // "window" triggers the menu action itself; other values are the object name of the button
        // to press.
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
        // The held query itself reports the device when released, so the installation goes on to
        // its success box.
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
            // Queued before the press, because the file dialog is asked for while that press is
            // handled.
            session.dialogs.choose(image);
            QTest::mousePress(session.find(QStringLiteral("installrecoverygui"))
                                  ->findChild<QPushButton *>(QStringLiteral("select_button")),
                              Qt::LeftButton);
        }
        session.fakes.answer(fastbootProgram, {QStringLiteral("devices")}, 0, bootloaderDevice);
        // A hold on `devices` has to bring the device as its own output, or the mode test would
        // see an empty list. For the held `reboot` the output stays empty and the answer scripted
        // above serves the mode test.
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
        // The disconnect button would put up a warning box, as the end of this test shows, so an
        // unchanged number of requests proves that the press was dropped.
        const qsizetype asked = session.dialogs.requests().size();
        QTest::mouseClick(session.button(QStringLiteral("disconnect_button")), Qt::LeftButton); // would warn
        QCOMPARE(session.dialogs.requests().size(), asked);
        QCOMPARE(session.fakes.calls(), before);

        releaser.release();
        QVERIFY(settled());
        QVERIFY(session.idle());
        // Just the last boxes.size() entries are compared, which leaves out whatever was logged
        // while the windows were being opened. With no boxes expected, mid() starts at the end and
        // gives an empty list.
        QCOMPARE(session.dialogs.log().mid(session.dialogs.log().size() - boxes.size()), boxes);
        QCOMPARE(session.newhistory(), history);
        if (opener == QLatin1String("window"))
            QVERIFY(session.find(QStringLiteral("fastbootgui")));
        // Must be queued before the click, which opens the warning box.
        session.dialogs.dismiss();
        session.click(QStringLiteral("disconnect_button")); // input is taken again
        QCOMPARE(session.dialogs.log().last(), QStringLiteral("warning:すでに切断されています"));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // The classic start: while "adb version" hangs the event loop runs and no window is there yet; once adb has
    // answered, the window is built and shown.
    void classicStart()
    {
        using namespace classictest;
        Session session;
        QVERIFY(session.writeconfig(false, false, false, false));
        session.fakes.hold(QStringLiteral("adb"), {QStringLiteral("version")}, QStringLiteral("held"));
        Releaser releaser(session.fakes, QStringLiteral("held"));
        // The outer optional tells whether the callback has run, apart from which window it
        // brought. It is shared with the callback so that it outlives this function if a check
        // fails while the start is still pending.
        auto started = std::make_shared<std::optional<std::unique_ptr<QWidget>>>();
        tarvex::classic::startup(QSize(1920, 1080),
                                 [started](std::unique_ptr<QWidget> window) { *started = std::move(window); });
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("held")));
        QVERIFY2(!releaser.released(), "the start returned only once adb had answered");
        bool delivered = false;
        QMetaObject::invokeMethod(qApp, [&] { delivered = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(delivered);
        QVERIFY(!started->has_value());
        // Qt lists hidden top-level widgets here too, so an empty list means that the window has
        // not even been built.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());

        releaser.release();
        QTRY_VERIFY(started->has_value());
        // The session takes over the window before status() is asked for its text.
        session.window = std::move(**started);
        QVERIFY(session.window && session.window->isVisible());
        QCOMPARE(session.status(), QStringLiteral("待機中"));
    }
};

QTEST_MAIN(TestToolWait)
#include "TestToolWait.moc"

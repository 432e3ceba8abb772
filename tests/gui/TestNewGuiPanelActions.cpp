/*
 * Drives the panels of a main window by pressing their buttons and checks what follows: which
 * panel is on top, which adb or fastboot calls the fake tools recorded, and which dialogs were
 * logged. Each test builds its own Session, queues tool answers and dialog responses, then opens
 * panels and presses buttons. The responses have to be queued first, because a box can open and
 * close while a press is still running. The tests share the global state in myvariable, above all
 * its idle flag. Panels are deleted by deferred events, so those have to run before a test can
 * judge whether a panel is gone.
 */
#include "TestInit.h"
#include "TestNewGuiSupport.h"
#include "adbcommands/adbcommands.h"
#include "myfunction/keptsettings.h"
#include "myvariable/myvariable.h"

#include <QLineEdit>
#include <QPointer>

using namespace tarvex;
using namespace newguitest;
using Call = FakeTools::Call;

// QFETCH and addColumn carry the expected call in a QVariant, which needs the type declared here.
// The macro specialises a Qt template, so it has to stand outside the unnamed namespace and before
// the first use.
Q_DECLARE_METATYPE(FakeTools::Call)

namespace {
// Expected calls are made from the program's own command builders, so the tests check which
// command a button runs. A changed argument list inside a builder changes both sides of the
// comparison and goes unnoticed here.
Call call(const platform::Command &command)
{
    return {command.program, command.args};
}

// The device the handlers' rows are connected to: every adb command names it.
const QString serial = QStringLiteral("192.168.0.5:5555");
// Serves the fastboot rows as well as the adb ones, so both kinds of command are expected to carry
// the serial.
Call ondevice(const platform::Command &command)
{
    return call(adbcommands::ondevice(command, serial));
}

// Lets a closed panel's deferred deletion happen, so a panel still there afterwards really stayed.
void settle()
{
    // The null receiver covers all objects, and the event type limits delivery to pending
    // deletions, so other queued events stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The entry dies with its panel, so a pointer from here must be fetched again after the panel is
// closed and reopened.
QLineEdit *entry(const QString &panelname, const QString &name)
{
    return child<QLineEdit>(panel(panelname), name);
}

// Texts as the dialog log gives them: a box is logged as its kind, a colon and its text, an opened
// page as "url:" and the address.
const QString fastbootmissing = QStringLiteral("fastbootが導入されていません。パスが通っているか確認してください。");
const QString downloadpage = QStringLiteral("url:https://developer.android.com/studio/releases/platform-tools?hl=ja");
} // namespace

// What the panels do: opening one over another, the guarded Back buttons, the connect panel's address,
// the buttons' handlers and the fastboot check.
class TestNewGuiPanelActions : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test method and each data row. The state is global, so a busy flag or a
    // serial left by one row would otherwise reach the next.
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
    }

    // The uninstall panel opens over the feature panel, also while busy; its Back shows the feature panel
    // again, whose Back shows the main window.
    void uninstallOverFeature()
    {
        Session session;
        session.start();
        QVERIFY(open({QStringLiteral("featuregui")}));
        // A QPointer becomes null when its panel is deleted, so the later checks can ask about a
        // closed panel without touching freed memory.
        QPointer<Panel> feature = panel(QStringLiteral("featurepanel"));
        // False means busy. The flag is set by hand, since no worker runs in this test.
        myvariable::set_state_button(false);
        QVERIFY(press(feature, QStringLiteral("uninstallappgui")));
        QPointer<Panel> uninstall = panel(QStringLiteral("uninstallpanel"));
        QVERIFY(uninstall);
        // The panel is a child of the window and not of the feature panel, so closing the upper
        // one leaves the lower one in place.
        QCOMPARE(uninstall->parentWidget(), session.window.get());
        QCOMPARE(toppanel(), uninstall.data());
        QVERIFY(feature->isVisible());
        // childAt gives the deepest widget at the point, which may be a button on the panel, hence
        // the ancestor check. The same point is probed three times and belongs to the uninstall
        // panel, then the feature panel, then the main window's own button.
        QVERIFY(uninstall->isAncestorOf(session.window->childAt(150, 60)));
        myvariable::set_state_button(true);
        QVERIFY(press(uninstall, QStringLiteral("destroyframe")));
        // The wait runs the event loop, which carries out the deferred deletion; no settle is
        // needed.
        QTRY_VERIFY(!uninstall);
        QCOMPARE(toppanel(), feature.data());
        QVERIFY(feature->isAncestorOf(session.window->childAt(150, 60)));
        QVERIFY(press(feature, QStringLiteral("destroyframe")));
        QTRY_VERIFY(!feature);
        QCOMPARE(toppanel(), nullptr);
        QCOMPARE(session.window->childAt(150, 60), child(session.window.get(), QStringLiteral("connectgui")));
    }

    // Gives each row the presses that lead to a panel, the panel's name and whether its Back is
    // guarded.
    void back_data()
    {
        addpanelrows();
    }

    // While busy, a guarded Back does nothing and shows nothing; the others close at once. Once idle,
    // every Back closes its panel.
    void back()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, panelname);
        QFETCH(bool, guarded);
        Session session;
        session.start();
        QVERIFY(open(presses));
        QPointer<Panel> frame = panel(panelname);
        QVERIFY(frame);
        myvariable::set_state_button(false);
        QVERIFY(press(frame, QStringLiteral("destroyframe")));
        settle();
        // With guarded true the pointer must still be set, with guarded false it must be null
        // already, so isNull has to equal the negated flag.
        QCOMPARE(frame.isNull(), !guarded);
        if (guarded) {
            QVERIFY(frame->isVisible());
            myvariable::set_state_button(true);
            QVERIFY(press(frame, QStringLiteral("destroyframe")));
            // Back hides the panel at once but deletes it later. The panel can therefore still be
            // read here, and only the settle below makes the pointer null.
            QVERIFY(!frame->isVisible());
            settle();
            QVERIFY(frame.isNull());
        }
        QCOMPARE(panel(panelname), nullptr);
        QVERIFY(session.dialogs.requests().isEmpty());
    }

    // While the connect worker runs and while its result box is open, Back does nothing; after the box
    // is dismissed it closes the panel.
    void backWaitsForTheWorker()
    {
        Session session;
        session.start();
        session.fakes.devicesListed({QStringLiteral("10.0.0.7:5555")});
        const QStringList connectargs{QStringLiteral("connect"), QStringLiteral("10.0.0.7")};
        // Keeps the worker unfinished until the release below. The arguments are spelled out and
        // must match the address typed into the entry.
        session.fakes.hold(QStringLiteral("adb"), connectargs, QStringLiteral("connect"));
        QVERIFY(open({QStringLiteral("connectgui")}));
        QPointer<Panel> frame = panel(QStringLiteral("connectpanel"));
        QTest::keyClicks(entry(QStringLiteral("connectpanel"), QStringLiteral("ipaddress")),
                         QStringLiteral("10.0.0.7"));
        QVERIFY(press(frame, QStringLiteral("connectandroid")));
        // Waiting until the call is held makes sure that the next Back press falls into the time
        // the worker runs.
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("connect")));
        QVERIFY(press(frame, QStringLiteral("destroyframe")));
        settle();
        QVERIFY(frame && frame->isVisible());
        // Starts as false, so the test also fails if the box never opens. The result is stored
        // because a QVERIFY inside the lambda would only return from the lambda and not from the
        // test.
        bool stayedWhileBoxOpen = false;
        // Has to be queued before the release, since the result box can open as soon as the worker
        // goes on.
        session.dialogs.dismiss([&](const ScriptedDialogs::Request &) {
            press(frame, QStringLiteral("destroyframe"));
            settle();
            stayedWhileBoxOpen = frame && frame->isVisible();
        });
        session.fakes.release(QStringLiteral("connect"));
        QTRY_VERIFY(myvariable::get_state_button());
        QVERIFY(stayedWhileBoxOpen);
        QCOMPARE(session.dialogs.log(), QStringList{QStringLiteral("info:10.0.0.7に接続しました")});
        // Connecting does not close the panel. The Back button that did nothing twice now works,
        // as the flag is idle again.
        QVERIFY(frame && frame->isVisible());
        QVERIFY(press(frame, QStringLiteral("destroyframe")));
        QTRY_VERIFY(!frame);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Empty with no device connected; the last connected address after a connection; empty again after a
    // disconnection. The entry is not refreshed while the panel stays open.
    void connectPanelAddress()
    {
        Session session;
        session.start();
        // The leading space has to survive: the adb call, the entry at the next opening and the
        // message all contain it, so nothing on the way may trim the address.
        const QString address = QStringLiteral(" 192.168.1.20:5555");
        session.fakes.devicesListed({address});
        QVERIFY(open({QStringLiteral("connectgui")}));
        QLineEdit *ip = entry(QStringLiteral("connectpanel"), QStringLiteral("ipaddress"));
        QCOMPARE(ip->text(), QString());
        QTest::keyClicks(ip, address);
        session.dialogs.dismiss();
        QVERIFY(press(panel(QStringLiteral("connectpanel")), QStringLiteral("connectandroid")));
        QTRY_VERIFY(myvariable::get_state_button());
        // Only the first call is compared, because the worker goes on to ask for the device list
        // after connecting.
        QCOMPARE(session.fakes.calls().first(), call(adbcommands::connect(address)));
        QVERIFY(press(panel(QStringLiteral("connectpanel")), QStringLiteral("destroyframe")));
        settle();

        QVERIFY(open({QStringLiteral("connectgui")}));
        // The former entry was deleted with its panel, so the old pointer must not be used again.
        ip = entry(QStringLiteral("connectpanel"), QStringLiteral("ipaddress"));
        QCOMPARE(ip->text(), address);
        session.dialogs.dismiss();
        QVERIFY(press(panel(QStringLiteral("connectpanel")), QStringLiteral("disconnectandroid")));
        // There is no wait here, unlike after connecting: by the time press returns, the handler
        // has made its call and its box has been dismissed.
        QCOMPARE(session.fakes.calls().last(), call(adbcommands::disconnect()));
        QCOMPARE(ip->text(), address);
        QVERIFY(press(panel(QStringLiteral("connectpanel")), QStringLiteral("destroyframe")));
        settle();

        QVERIFY(open({QStringLiteral("connectgui")}));
        QCOMPARE(entry(QStringLiteral("connectpanel"), QStringLiteral("ipaddress"))->text(), QString());
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("info: 192.168.1.20:5555に接続しました"),
                                                     QStringLiteral("info:切断しました")}));
        for (const ScriptedDialogs::Request &request : session.dialogs.requests()) // the worker's and the handler's
            QCOMPARE(request.window, session.window.get());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // The addresses that connected in earlier runs: a typed beginning is completed in place and 接続 takes the
    // whole address; Down in the empty entry gives the newest. Only an address that connects is kept.
    void connectPanelOffersKeptAddresses()
    {
        Session session;
        myfunction::keepaddress(QStringLiteral("10.0.0.2"));
        myfunction::keepaddress(QStringLiteral("192.168.0.7:5555"));
        session.start();
        session.fakes.devicesListed({QStringLiteral("192.168.0.7:5555")});
        QVERIFY(open({QStringLiteral("connectgui")}));
        QLineEdit *ip = entry(QStringLiteral("connectpanel"), QStringLiteral("ipaddress"));
        QCOMPARE(ip->text(), QString());
        session.window->activateWindow();
        ip->setFocus(); // as a click in it gives it: Qt completes only in the entry that has the focus
        QTRY_VERIFY(ip->hasFocus());
        // Real key clicks are needed, since a line edit completes typed text and not text given by
        // setText. The typed 192 fits only the second kept address, and the completion fills in
        // the rest.
        QTest::keyClicks(ip, QStringLiteral("192"));
        QCOMPARE(ip->text(), QStringLiteral("192.168.0.7:5555"));
        session.dialogs.dismiss();
        QVERIFY(press(panel(QStringLiteral("connectpanel")), QStringLiteral("connectandroid")));
        QTRY_VERIFY(myvariable::get_state_button());
        // Disconnecting forgets the current address, so the next opening starts with an empty
        // entry, which the check of the Down key needs.
        session.dialogs.dismiss();
        QVERIFY(press(panel(QStringLiteral("connectpanel")), QStringLiteral("disconnectandroid")));
        QVERIFY(press(panel(QStringLiteral("connectpanel")), QStringLiteral("destroyframe")));
        settle();

        QVERIFY(open({QStringLiteral("connectgui")}));
        ip = entry(QStringLiteral("connectpanel"), QStringLiteral("ipaddress"));
        QCOMPARE(ip->text(), QString());
        QTest::keyClick(ip, Qt::Key_Down);
        QCOMPARE(ip->text(), QStringLiteral("192.168.0.7:5555"));
        ip->setText(QStringLiteral("172.16.0.9"));
        session.dialogs.dismiss();
        QVERIFY(press(panel(QStringLiteral("connectpanel")), QStringLiteral("connectandroid")));
        QTRY_VERIFY(myvariable::get_state_button());

        QCOMPARE(session.fakes.calls(),
                 (QList<Call>{call(adbcommands::connect(QStringLiteral("192.168.0.7:5555"))),
                              call(adbcommands::devices()), call(adbcommands::disconnect()),
                              call(adbcommands::connect(QStringLiteral("172.16.0.9"))), call(adbcommands::devices())}));
        QCOMPARE(session.dialogs.log().last(), QStringLiteral("error:172.16.0.9に接続できませんでした"));
        QCOMPARE(myfunction::keptaddresses(),
                 (QStringList{QStringLiteral("192.168.0.7:5555"), QStringLiteral("10.0.0.2")}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void reconnectTakesTheEntry()
    {
        Session session;
        session.start();
        session.fakes.devicesListed({QStringLiteral("10.0.0.2:5555")});
        // The connected state is set directly instead of through the connect button, so the
        // recorded calls are those of the reconnection alone.
        myvariable::set_androidstatus(true);
        myvariable::set_connecting_ip(QStringLiteral("10.0.0.1"));
        QVERIFY(open({QStringLiteral("connectgui")}));
        QLineEdit *ip = entry(QStringLiteral("connectpanel"), QStringLiteral("ipaddress"));
        QCOMPARE(ip->text(), QStringLiteral("10.0.0.1"));
        ip->setText(QStringLiteral("10.0.0.2"));
        session.dialogs.dismiss();
        QVERIFY(press(panel(QStringLiteral("connectpanel")), QStringLiteral("reconnectandroid")));
        QTRY_VERIFY(myvariable::get_state_button());
        QCOMPARE(session.fakes.calls(),
                 QList<Call>({call(adbcommands::disconnect()), call(adbcommands::connect(QStringLiteral("10.0.0.2"))),
                              call(adbcommands::devices())}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // A typed package name must not come back when the panel is reopened, unlike the connect
    // panel's address, which is filled in again while connected.
    void packageNameEmptyAtEachOpening()
    {
        Session session;
        session.start();
        const QStringList path{QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")};
        QVERIFY(open(path));
        QTest::keyClicks(entry(QStringLiteral("uninstallpanel"), QStringLiteral("packagename")),
                         QStringLiteral("com.example"));
        QVERIFY(press(panel(QStringLiteral("uninstallpanel")), QStringLiteral("destroyframe")));
        settle();
        // Only the uninstall panel was closed and the feature panel is on top again, so one press
        // is enough here where the first opening took two.
        QVERIFY(open({QStringLiteral("uninstallappgui")}));
        QCOMPARE(entry(QStringLiteral("uninstallpanel"), QStringLiteral("packagename"))->text(), QString());
    }

    // A row gives the way to a panel, the button to press there, the text to type, the responses
    // to the boxes in the order they open, and the call that must come last. A new handler that
    // shows another box needs another step in its script.
    void handlers_data()
    {
        using namespace adbcommands;
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");      // into the uninstall panel's entry
        QTest::addColumn<QStringList>("script"); // "dismiss", "retry" (consent) or "choose:<path>"
        QTest::addColumn<Call>("expected");
        const QStringList feature{QStringLiteral("featuregui")};
        const QStringList uninstall{QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")};
        const QStringList power{QStringLiteral("powergui")};
        const QStringList keys{QStringLiteral("buttongui")};
        const QStringList fastboot{QStringLiteral("fastbootgui")};
        const QString dismiss = QStringLiteral("dismiss");
        const QString retry = QStringLiteral("retry");
        // The space in the path and the spaces around and inside the package name would be lost or
        // split if a handler trimmed its input or joined arguments into one string.
        const QString apk = QStringLiteral("/data/my app.apk");
        const QString pkg = QStringLiteral(" com.example app ");
        QTest::newRow("installapp") << feature << QStringLiteral("installapp") << QString()
                                    << QStringList{QStringLiteral("choose:") + apk, dismiss} << ondevice(install(apk));
        // The script follows the order in which this handler asks: consent first, then the file,
        // then the result box.
        QTest::newRow("pushfile") << feature << QStringLiteral("pushfile") << QString()
                                  << QStringList{retry, QStringLiteral("choose:/data/f.txt"), dismiss}
                                  << ondevice(push(QStringLiteral("/data/f.txt")));
        QTest::newRow("nonmarketapp") << feature << QStringLiteral("nonmarketapp") << QString()
                                      << QStringList{retry, dismiss} << ondevice(nonmarket());
        QTest::newRow("opensetting") << feature << QStringLiteral("opensetting") << QString() << QStringList()
                                     << ondevice(opensettings());
        // The function is qualified because the local list called uninstall hides it.
        QTest::newRow("uninstallapp") << uninstall << QStringLiteral("uninstallapp") << pkg << QStringList{dismiss}
                                      << ondevice(adbcommands::uninstall(pkg));
        QTest::newRow("forceuninstallapp") << uninstall << QStringLiteral("forceuninstallapp") << pkg
                                           << QStringList{retry, dismiss} << ondevice(forceuninstall(pkg));
        QTest::newRow("forcedisableapp") << uninstall << QStringLiteral("forcedisableapp") << pkg
                                         << QStringList{retry, dismiss} << ondevice(disableuser(pkg));
        QTest::newRow("shutdown") << power << QStringLiteral("shutdown") << QString() << QStringList{dismiss}
                                  << ondevice(reboot(Reboot::Shutdown));
        QTest::newRow("reboot") << power << QStringLiteral("reboot") << QString() << QStringList{dismiss}
                                << ondevice(reboot(Reboot::Normal));
        QTest::newRow("bootloader") << power << QStringLiteral("bootloader") << QString() << QStringList{retry, dismiss}
                                    << ondevice(reboot(Reboot::Bootloader));
        QTest::newRow("recovery") << power << QStringLiteral("recovery") << QString() << QStringList{retry, dismiss}
                                  << ondevice(reboot(Reboot::Recovery));
        // The key rows have an empty script, so a box opened by one of these handlers would be an
        // unexpected one.
        QTest::newRow("backkey") << keys << QStringLiteral("backkey") << QString() << QStringList()
                                 << ondevice(keyevent(Key::Back));
        QTest::newRow("homekey") << keys << QStringLiteral("homekey") << QString() << QStringList()
                                 << ondevice(keyevent(Key::Home));
        QTest::newRow("applistkey") << keys << QStringLiteral("applistkey") << QString() << QStringList()
                                    << ondevice(keyevent(Key::AppSwitch));
        QTest::newRow("powerkey") << keys << QStringLiteral("powerkey") << QString() << QStringList()
                                  << ondevice(keyevent(Key::Power));
        // The local list called fastboot does not disturb fastboot::reboot, because the lookup of
        // a name before :: considers only namespaces, types and templates.
        QTest::newRow("boot_android") << fastboot << QStringLiteral("boot_android") << QString() << QStringList{dismiss}
                                      << ondevice(fastboot::reboot());
        QTest::newRow("reboot_bootloader") << fastboot << QStringLiteral("reboot_bootloader") << QString()
                                           << QStringList{dismiss} << ondevice(fastboot::rebootbootloader());
        QTest::newRow("bootloader_unlock") << fastboot << QStringLiteral("bootloader_unlock") << QString()
                                           << QStringList{retry, dismiss} << ondevice(fastboot::flashingunlock());
        QTest::newRow("bootloader_unlock_oem") << fastboot << QStringLiteral("bootloader_unlock_oem") << QString()
                                               << QStringList{retry, dismiss} << ondevice(fastboot::flashingunlock());
        QTest::newRow("writerecovery") << fastboot << QStringLiteral("writerecovery") << QString()
                                       << QStringList{QStringLiteral("choose:/data/r.img"), dismiss}
                                       << ondevice(fastboot::flashrecovery(QStringLiteral("/data/r.img")));
    }

    // Each operation button runs its own handler, with the entry's text taken unchanged where it needs one.
    void handlers()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QStringList, script);
        QFETCH(Call, expected);
        Session session;
        session.start();
        // The listed serial differs from the connected one set below; the expected fastboot calls
        // still name the connected one.
        session.fakes.answer(QStringLiteral("fastboot"), {QStringLiteral("devices")}, 0, "0123456789\tfastboot\n");
        myvariable::set_androidstatus(true);
        myvariable::set_connecting_serial(serial);
        // The whole script is queued before the first press, as a handler may open its box before
        // press returns.
        for (const QString &step : script) {
            if (step == QLatin1String("dismiss"))
                session.dialogs.dismiss();
            else if (step == QLatin1String("retry"))
                session.dialogs.answer(true);
            else
                session.dialogs.choose(step.mid(7));
        }
        QVERIFY(open(presses));
        if (!typed.isEmpty())
            QTest::keyClicks(entry(QStringLiteral("uninstallpanel"), QStringLiteral("packagename")), typed);
        QVERIFY(press(toppanel(), button));
        // A bound for a loaded machine, not a speed check: under Wine each fake tool's start alone can take a second.
        QTRY_VERIFY_WITH_TIMEOUT(myvariable::get_state_button() && session.dialogs.pending() == 0, 30000);
        // Only the last call counts. Queries that a handler makes before its operation are not
        // part of the row.
        QTRY_COMPARE(session.fakes.calls().last(), expected);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Without fastboot: exactly one error box, then the download page, and no panel; every press repeats
    // both, since the check runs at every opening.
    void fastbootMissing()
    {
        Session session;
        session.start();
        session.fakes.remove(QStringLiteral("fastboot"));
        for (int round = 1; round <= 2; ++round) {
            session.dialogs.dismiss();
            QVERIFY(press(session.window.get(), QStringLiteral("fastbootgui")));
            // No wait is needed: the box and the page request are already logged when press
            // returns.
            QCOMPARE(toppanel(), nullptr);
            // The log grows over the rounds, so round 1 expects two entries and round 2 expects
            // four, with error and page in turn.
            QStringList expected;
            for (int i = 0; i < round; ++i)
                expected << QStringLiteral("error:") + fastbootmissing << downloadpage;
            QCOMPARE(session.dialogs.log(), expected);
        }
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Two openings must give two version calls and no other call. A result remembered from the
    // first opening would leave only one, and a query added to the opening would also break the
    // comparison.
    void fastbootCheckedAtEveryOpening()
    {
        Session session;
        session.start();
        for (int round = 0; round < 2; ++round) {
            QVERIFY(open({QStringLiteral("fastbootgui")}));
            QVERIFY(press(panel(QStringLiteral("fastbootpanel")), QStringLiteral("destroyframe")));
            settle();
        }
        const Call version = call(adbcommands::fastboot::version());
        QCOMPARE(session.fakes.calls(), QList<Call>({version, version}));
        QVERIFY(session.dialogs.requests().isEmpty());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it;
// without that include the Q_OBJECT members would be undefined when linking.
QTEST_MAIN(TestNewGuiPanelActions)
#include "TestNewGuiPanelActions.moc"

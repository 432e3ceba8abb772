/*
 * Drives the classic window's connect, reconnect and disconnect actions against a fake adb and
 * scripted message boxes, and compares what the user sees with what was run. A typical test starts
 * a Session, scripts the fake's output and the box dismissals, and only then presses a button.
 * Where a state in mid-operation matters, an adb command is held under a name, the window is
 * inspected, and the command is released. After session.idle() the final status, history, button
 * states, recorded adb calls and connection flag are compared. That flag is read through a free
 * function rather than from the Session, so it is checked separately from the widgets.
 */
#include "TestClassicSupport.h"
#include "classic/connection.h"
#include "myfunction/keptsettings.h"

using namespace classictest;
using tarvex::classic::get_androidstatus;

namespace {
// The order matters: enabled() returns its states in this order, and the expected lists are
// written to match.
const QStringList connectionButtons = {QStringLiteral("connect_button"), QStringLiteral("reconnect_button"),
                                       QStringLiteral("disconnect_button")};
// Rows append device lines to this first line, so the fake's output has the shape of a real "adb
// devices" listing.
const QByteArray header("List of devices attached\n");

// Position stands for button: {true, false, false} means that connect can be pressed while
// reconnect and disconnect cannot.
QList<bool> enabled(const Session &session)
{
    QList<bool> states;
    for (const QString &name : connectionButtons)
        states << session.button(name)->isEnabled();
    return states;
}
} // namespace

// The classic connection group: connect, reconnect and disconnect with their guards, status texts, boxes,
// history entries and the front-end's own connection flag.
class TestClassicConnection : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before every test function and again for every data row, so the setting
    // holds for each run.
    void init() { failOnThreadWarnings(); }

    void connect_data()
    {
        // Column names and types have to match the QFETCH lines in connect(); a mismatch fails at
        // run time, not at compile time.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("devices"); // what "adb devices" prints
        QTest::addColumn<bool>("device");
        QTest::newRow("listed") << QStringLiteral("192.168.0.5:5555") << header + "192.168.0.5:5555\tdevice\n\n"
                                << true;
        QTest::newRow("no port typed, listed on the default port")
            << QStringLiteral("192.168.0.5") << header + "192.168.0.5:5555\tdevice\n\n" << true;
        QTest::newRow("not listed") << QStringLiteral("192.168.0.9") << header + '\n' << false;
        // Two blanks are neither trimmed nor refused as empty: they go to adb as they are, and a
        // listed serial of two blanks matches them.
        QTest::newRow("blanks are an address") << QStringLiteral("  ") << header + "  \tdevice\n\n" << true;
        QTest::newRow("only another device") << QStringLiteral("192.168.0.9")
                                             << header + "192.168.0.5:5555\tdevice\n\n" << false;
        // Being listed is not enough. In this row and the next the address is found, but its state
        // is not "device", so the connect must fail.
        QTest::newRow("address offline") << QStringLiteral("192.168.0.5:5555")
                                         << header + "192.168.0.5:5555\toffline\n\n" << false;
        QTest::newRow("address unauthorized") << QStringLiteral("192.168.0.5")
                                              << header + "192.168.0.5:5555\tunauthorized\n\n" << false;
    }

    // The status line through a connect, the buttons it holds, the IP entry read-only only while the connect
    // command runs, and the box before the history entry; only an address that connected is kept for the entry.
    void connect()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, devices);
        QFETCH(bool, device);
        Session session;
        QVERIFY(session.start());
        // Both commands are held so that the window can be inspected during each one; without the
        // holds they could finish before the checks run.
        session.fakes.hold(QStringLiteral("adb"), {QStringLiteral("connect"), address}, QStringLiteral("connect"));
        session.fakes.hold(QStringLiteral("adb"), {QStringLiteral("devices")}, QStringLiteral("devices"), 0, devices);
        QString statusAtBox;
        QStringList historyAtBox;
        // Starts as true so that the later check for false also fails if the box never appeared
        // and the callback never ran.
        bool flagAtBox = true;
        // Queued before the click. The callback records the window's state while the box is up,
        // which cannot be seen any more once idle() has returned.
        session.dialogs.dismiss([&](const auto &) {
            statusAtBox = session.status();
            historyAtBox = session.newhistory();
            flagAtBox = get_androidstatus();
        });

        session.address()->setText(address);
        session.click(QStringLiteral("connect_button"));
        // Compared without waiting, so the text and the three disabled buttons have to be set
        // within the click itself, before any adb command ends.
        QCOMPARE(session.status(), QStringLiteral("接続中"));
        QCOMPARE(enabled(session), QList<bool>({false, false, false}));
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("connect")); }));
        QTRY_VERIFY(session.address()->isReadOnly());
        session.fakes.release(QStringLiteral("connect"));
        // "adb devices" starts only after the connect command has been released, so reaching this
        // hold shows that the two run in sequence.
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("devices")); }));
        QTRY_VERIFY(!session.address()->isReadOnly()); // editable again while "adb devices" runs
        session.fakes.release(QStringLiteral("devices"));
        QVERIFY(session.idle());

        // The box opens with the result already in the status line, but before the history entry
        // and the flag are set; the callback's three values pin that order.
        QCOMPARE(statusAtBox, device ? QStringLiteral("接続完了") : QStringLiteral("接続失敗"));
        QVERIFY(historyAtBox.isEmpty());
        QVERIFY(!flagAtBox);
        QCOMPARE(session.dialogs.log(), QStringList({device ? QStringLiteral("info:接続しました")
                                                            : QStringLiteral("error:接続できませんでした")}));
        QCOMPARE(session.newhistory(),
                 device ? QStringList(
                              {QStringLiteral("{address}に接続しました").replace(QStringLiteral("{address}"), address)})
                        : QStringList());
        QCOMPARE(get_androidstatus(), device);
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QCOMPARE(enabled(session), QList<bool>({true, true, true}));
        // Success and failure run the same two commands; the verdict comes from the device list,
        // so it is asked for in every row.
        QCOMPARE(session.fakes.calls(),
                 QList<Call>({adb({QStringLiteral("connect"), address}), adb({QStringLiteral("devices")})}));
        // What is kept is the typed text, not the serial from the listing. A failed address leaves
        // the list empty.
        QCOMPARE(tarvex::myfunction::keptaddresses(), device ? QStringList{address} : QStringList());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // adb gone after the start: the connection test finds no device.
    void connectWithoutAdb()
    {
        Session session;
        QVERIFY(session.start());
        // Removed only after start(), so that the start itself still finds the command.
        session.fakes.remove(QStringLiteral("adb"));
        session.dialogs.dismiss();
        session.address()->setText(QStringLiteral("10.0.0.1"));
        session.click(QStringLiteral("connect_button"));
        QVERIFY(session.idle());
        // The same box as for an address that is not listed: a command that cannot run gets no
        // message of its own.
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("error:接続できませんでした")}));
        QVERIFY(!get_androidstatus());
        QVERIFY(session.newhistory().isEmpty());
        QCOMPARE(enabled(session), QList<bool>({true, true, true}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("disabled"); // the pressed button's own state
        QTest::addColumn<QStringList>("boxes");
        // The entry is empty as well, yet only the "already connected" warning is expected, so the
        // connection check has to come before the address check.
        QTest::newRow("connect while connected, empty entry")
            << "connect_button" << true << QString() << false
            << QStringList({QStringLiteral("warning:すでに接続されています")});
        QTest::newRow("connect while connected wins over a disabled button")
            << "connect_button" << true << QStringLiteral("1.2.3.4") << true
            << QStringList({QStringLiteral("warning:すでに接続されています")});
        QTest::newRow("connect, empty entry") << "connect_button" << false << QString() << false
                                              << QStringList({QStringLiteral("warning:アドレスを入力してください")});
        // An empty box list means a silent refusal: the disabled button stops the handler although
        // the address is valid and nothing is connected.
        QTest::newRow("connect, button disabled")
            << "connect_button" << false << QStringLiteral("1.2.3.4") << true << QStringList();
        QTest::newRow("reconnect, button disabled")
            << "reconnect_button" << true << QStringLiteral("1.2.3.4") << true << QStringList();
        // Two reasons to refuse apply here, disconnected and empty entry; only the first may be
        // reported.
        QTest::newRow("reconnect while disconnected, empty entry")
            << "reconnect_button" << false << QString() << false
            << QStringList({QStringLiteral("warning:切断されているため実行できません")});
        QTest::newRow("reconnect, empty entry") << "reconnect_button" << true << QString() << false
                                                << QStringList({QStringLiteral("warning:アドレスを入力してください")});
        QTest::newRow("disconnect, button disabled")
            << "disconnect_button" << true << QString() << true << QStringList();
        QTest::newRow("disconnect while disconnected")
            << "disconnect_button" << false << QString() << false
            << QStringList({QStringLiteral("warning:すでに切断されています")});
    }

    // A refusal runs nothing and changes nothing: flag, status line, history and buttons stay.
    void refusals()
    {
        QFETCH(QString, button);
        QFETCH(bool, connected);
        QFETCH(QString, address);
        QFETCH(bool, disabled);
        QFETCH(QStringList, boxes);
        Session session;
        QVERIFY(session.start());
        // One dismissal for each expected box, so a silent row queues none.
        for (qsizetype i = 0; i < boxes.size(); ++i)
            session.dialogs.dismiss();
        // Sets the flag directly instead of connecting, so no adb command, history entry or box
        // precedes the handler under test.
        tarvex::classic::set_androidstatus(connected);
        session.address()->setText(address);
        session.button(button)->setEnabled(!disabled);
        // Taken after the button was set, so a row with connect disabled expects {false, true,
        // true} both before and after the call.
        const QList<bool> before = enabled(session);

        // The handlers themselves: a disabled button cannot be clicked at all.
        if (button == QLatin1String("connect_button"))
            tarvex::classic::connectandroid(*session.address());
        else if (button == QLatin1String("reconnect_button"))
            tarvex::classic::reconnectandroid(*session.address());
        else
            tarvex::classic::disconnectandroid();

        QVERIFY(session.idle());
        QCOMPARE(session.dialogs.log(), boxes);
        QCOMPARE(get_androidstatus(), connected);
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QVERIFY(session.newhistory().isEmpty());
        QCOMPARE(enabled(session), before);
        // Not even "adb devices" may run, so every guard has to decide before the first command.
        QVERIFY(session.fakes.calls().isEmpty());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void reconnect_data()
    {
        QTest::addColumn<bool>("device");
        QTest::newRow("success") << true;
        QTest::newRow("failure") << false;
    }

    // The flag is false and "接続" stays usable while the reconnect runs; the status changes after the box.
    void reconnect()
    {
        QFETCH(bool, device);
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        session.fakes.clearCalls();
        session.fakes.devicesListed(device ? QStringList{QStringLiteral("10.0.0.2:5555")} : QStringList());
        // Only the connect step is held. The disconnect before it runs through, which leaves the
        // window in mid-reconnect for the checks.
        session.fakes.hold(QStringLiteral("adb"), {QStringLiteral("connect"), QStringLiteral("10.0.0.2")},
                           QStringLiteral("reconnect"));
        QString statusAtBox;
        session.dialogs.dismiss([&](const auto &) { statusAtBox = session.status(); });

        session.address()->setText(QStringLiteral("10.0.0.2"));
        session.click(QStringLiteral("reconnect_button"));
        QCOMPARE(session.status(), QStringLiteral("再接続中"));
        // The flag was true after session.connect() and drops within the click, before the new
        // connection is known to work.
        QVERIFY(!get_androidstatus());
        QCOMPARE(enabled(session), QList<bool>({true, false, false}));
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("reconnect")); }));
        session.fakes.release(QStringLiteral("reconnect"));
        QVERIFY(session.idle());

        // Unlike a connect, which shows its result text behind the box, a reconnect still shows
        // its running text there.
        QCOMPARE(statusAtBox, QStringLiteral("再接続中"));
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QCOMPARE(get_androidstatus(), device);
        QCOMPARE(enabled(session), QList<bool>({true, true, true}));
        QCOMPARE(session.dialogs.log().last(),
                 device ? QStringLiteral("info:接続しました") : QStringLiteral("error:接続できませんでした"));
        QCOMPARE(session.newhistory(),
                 device ? QStringList({QStringLiteral("{address}に再接続しました")
                                           .replace(QStringLiteral("{address}"), QStringLiteral("10.0.0.2"))})
                        : QStringList());
        // The old connection is dropped first, and the device list is asked for last, after a
        // success as after a failure.
        QCOMPARE(session.fakes.calls(), QList<Call>({adb({QStringLiteral("disconnect")}),
                                                     adb({QStringLiteral("connect"), QStringLiteral("10.0.0.2")}),
                                                     adb({QStringLiteral("devices")})}));
        const QStringList kept = tarvex::myfunction::keptaddresses();
        QCOMPARE(kept, device ? QStringList({QStringLiteral("10.0.0.2"), QStringLiteral("192.168.0.5")})
                              : QStringList{QStringLiteral("192.168.0.5")});
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // The IP entry offers the addresses that connected in earlier runs and the one that connected just now: a typed
    // beginning is completed in place and 接続 takes the whole address; Down in the empty entry gives the newest.
    void entryOffersKeptAddresses()
    {
        Session session;
        // Stored before start() so that the window finds it as an address from an earlier run.
        tarvex::myfunction::keepaddress(QStringLiteral("10.0.0.2"));
        QVERIFY(session.start());
        QLineEdit *ip = session.address();
        // A widget gets the keyboard focus only in an active window, so this has to come before
        // setFocus().
        session.window->activateWindow();
        ip->setFocus(); // as a click in it gives it: Qt completes only in the entry that has the focus
        QTRY_VERIFY(ip->hasFocus());
        QTest::keyClicks(ip, QStringLiteral("10"));
        QCOMPARE(ip->text(), QStringLiteral("10.0.0.2"));
        ip->clear();
        QVERIFY(session.connect(QStringLiteral("192.168.0.5")));
        session.dialogs.dismiss();
        session.click(QStringLiteral("disconnect_button"));
        QVERIFY(session.idle());

        ip->clear();
        QTest::keyClick(ip, Qt::Key_Down);
        QCOMPARE(ip->text(), QStringLiteral("192.168.0.5"));
        QTest::keyClick(ip, Qt::Key_Down);
        QCOMPARE(ip->text(), QStringLiteral("10.0.0.2"));
        ip->clear();
        ip->setFocus(); // the click on 切断 took it
        QTRY_VERIFY(ip->hasFocus());
        // "1" begins both kept addresses, so this shows which one wins: the most recently
        // connected, 192.168.0.5.
        QTest::keyClicks(ip, QStringLiteral("1"));
        QCOMPARE(ip->text(), QStringLiteral("192.168.0.5"));
        session.dialogs.dismiss();
        session.click(QStringLiteral("connect_button"));
        QVERIFY(session.idle());
        // The connect command carries the whole completed address, not the typed "1". Nothing of
        // the earlier session.connect() is expected in the list.
        QCOMPARE(session.fakes.calls(), QList<Call>({adb({QStringLiteral("disconnect")}),
                                                     adb({QStringLiteral("connect"), QStringLiteral("192.168.0.5")}),
                                                     adb({QStringLiteral("devices")})}));
        QVERIFY(get_androidstatus());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // After a failed reconnect only "接続" is accepted.
    void afterAFailedReconnect()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        // With the device no longer listed, the reconnect below fails and leaves the flag false.
        session.fakes.deviceListed(false);
        session.dialogs.dismiss();
        session.click(QStringLiteral("reconnect_button"));
        QVERIFY(session.idle());
        // Empties the log of the failed reconnect's box, so that the comparison below sees only
        // the two refusals.
        session.dialogs.clear();
        session.dialogs.dismiss();
        session.dialogs.dismiss();
        session.click(QStringLiteral("reconnect_button"));
        session.click(QStringLiteral("disconnect_button"));
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("warning:切断されているため実行できません"),
                                                     QStringLiteral("warning:すでに切断されています")}));
        // With the device listed again a connect succeeds, so the failed reconnect has not left
        // the window stuck.
        session.fakes.deviceListed(true);
        QVERIFY(session.connect());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // A connect pressed during a reconnect starts a second connection at once; either success connects.
    void connectDuringAReconnect()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        // Both addresses are listed, so each operation's own device test succeeds and the result
        // does not depend on which finishes first.
        session.fakes.devicesListed({QStringLiteral("10.0.0.2:5555"), QStringLiteral("10.0.0.3:5555")});
        session.fakes.hold(QStringLiteral("adb"), {QStringLiteral("connect"), QStringLiteral("10.0.0.2")},
                           QStringLiteral("reconnect"));
        session.dialogs.dismiss();
        session.dialogs.dismiss();
        session.address()->setText(QStringLiteral("10.0.0.2"));
        session.click(QStringLiteral("reconnect_button"));
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("reconnect")); }));
        QVERIFY(session.button(QStringLiteral("connect_button"))->isEnabled());

        session.address()->setText(QStringLiteral("10.0.0.3"));
        session.click(QStringLiteral("connect_button"));
        QCOMPARE(session.status(), QStringLiteral("接続中"));
        QCOMPARE(enabled(session), QList<bool>({false, false, false}));
        // Waiting for the first entry before the release fixes the order of finishing; otherwise
        // the two entries could come in either order.
        QTRY_COMPARE(session.newhistory().size(), 1); // the second connection is through first
        session.fakes.release(QStringLiteral("reconnect"));
        QVERIFY(session.idle());

        QVERIFY(get_androidstatus());
        QCOMPARE(enabled(session), QList<bool>({true, true, true}));
        QCOMPARE(session.newhistory(),
                 QStringList({QStringLiteral("{address}に接続しました")
                                  .replace(QStringLiteral("{address}"), QStringLiteral("10.0.0.3")),
                              QStringLiteral("{address}に再接続しました")
                                  .replace(QStringLiteral("{address}"), QStringLiteral("10.0.0.2"))}));
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Disconnect runs its command on the GUI thread, whatever its outcome, and sets no status text.
    void disconnect()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        session.fakes.clearCalls();
        // Scripts a failing result for the command; the box, the history entry and the cleared
        // flag are still expected.
        session.fakes.answer(QStringLiteral("adb"), {QStringLiteral("disconnect")}, 1);
        QStringList historyAtBox;
        session.dialogs.dismiss([&](const auto &) { historyAtBox = session.newhistory(); });
        session.click(QStringLiteral("disconnect_button"));
        // There is no idle() after the click: the command, the box and the history entry all have
        // to be done when click() returns.
        QCOMPARE(session.fakes.calls(), QList<Call>({adb({QStringLiteral("disconnect")})}));
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("info:切断しました")}));
        QVERIFY(historyAtBox.isEmpty());
        QCOMPARE(session.newhistory(), QStringList({QStringLiteral("切断しました")}));
        QVERIFY(!get_androidstatus());
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        // Confirms that no worker was left running for the command.
        QCOMPARE(tarvex::platform::workers().running(), 0);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
};

// Supplies main() with a QApplication, which the widgets need. As the Q_OBJECT class is defined in
// a .cpp, its moc output has to be included after it.
QTEST_MAIN(TestClassicConnection)
#include "TestClassicConnection.moc"

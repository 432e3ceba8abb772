/*
 * Tests the connect, reconnect and disconnect actions for an Android device, with a scripted adb
 * and scripted message boxes in place of the real ones. A test sets up the answers first, calls
 * the action, and polls get_state_button until the worker has finished and the busy flag is
 * released. It then compares four results: the adb calls made, the boxes shown, the history
 * entries and the state in myvariable. That state is global, so init resets it before each test
 * and each data row.
 */
#include "FakeTools.h"
#include "InstalledWorkers.h"
#include "ScriptedDialogs.h"
#include "TempWorkdir.h"
#include "TestInit.h"
#include "commands/connect.h"
#include "myfunction/keptsettings.h"
#include "myvariable/myvariable.h"
#include "operations/failurereasons.h"

#include <QTest>

#include <memory>

using namespace tarvex;
using Call = FakeTools::Call;

namespace {
const QString adb = QStringLiteral("adb");
// Builds the form in which FakeTools reports a call, program and arguments, so that expected and
// recorded calls can be compared as whole lists.
Call adbCall(QStringList args) { return {adb, std::move(args)}; }
// History entries are stored with a trailing newline, which is added here so that the expected
// texts stay readable.
QStringList entries(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out << text + QLatin1Char('\n');
    return out;
}
} // namespace

class TestConnect : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        // The state lives in a namespace and not in this object, so without the reset a connected
        // device or a busy flag would leak from one row into the next.
        myvariable::reset();
        m_workdir = std::make_unique<TempWorkdir>(); // where a successful connect keeps its address
        m_workers = std::make_unique<InstalledWorkers>();
    }

    void cleanup()
    {
        // Released in the reverse of the order in init, so the workers are gone before the folder
        // that a connect writes its address to.
        m_workers.reset();
        m_workdir.reset();
    }

    void connect_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("devices"); // what "adb devices" prints
        // Doubles as the expected verdict: an empty serial means that the connect must be reported
        // as failed.
        QTest::addColumn<QString>("serial"); // the device named by every command from now on; empty: none
        const QByteArray header("List of devices attached\n");
        const QString network = QStringLiteral("192.168.0.5:5555");
        QTest::newRow("ip and port, device") << network << header + "192.168.0.5:5555\tdevice\n\n" << network;
        QTest::newRow("ip, listed on the default port") << QStringLiteral("192.168.0.5")
                                                        << header + "192.168.0.5:5555\tdevice\n\n" << network;
        QTest::newRow("two devices: the one at the address")
            << QStringLiteral("192.168.0.5") << header + "R58M20ABCDE\tdevice\n192.168.0.5:5555\tdevice\n\n" << network;
        // The typed text is found in the list as it stands, although it is no network address, so
        // it counts as connected even with another device present.
        QTest::newRow("a USB serial typed (from the device list)")
            << QStringLiteral("R58M20ABCDE") << header + "R58M20ABCDE\tdevice\n192.168.0.5:5555\tdevice\n\n"
            << QStringLiteral("R58M20ABCDE");
        QTest::newRow("ip, no device") << QStringLiteral("192.168.0.5") << header + '\n' << QString();
        // Blanks are not trimmed away. They go to adb like any other text and fail there, whereas
        // a truly empty address is refused beforehand, as refusals shows.
        QTest::newRow("blank only is an address") << QStringLiteral("   ") << header + '\n' << QString();
        QTest::newRow("japanese text") << QStringLiteral("端末 アドレス") << header + '\n' << QString();
        QTest::newRow("only a USB device") << QStringLiteral("192.168.0.5") << header + "R58M20ABCDE\tdevice\n\n"
                                           << QString();
        // Being listed is not enough: the second column has to read "device". The offline and
        // unauthorized rows hold the right address and still fail.
        QTest::newRow("address offline") << QStringLiteral("192.168.0.5") << header + "192.168.0.5:5555\toffline\n\n"
                                         << QString();
        QTest::newRow("address unauthorized") << network << header + "192.168.0.5:5555\tunauthorized\n\n"
                                              << QString();
        // A different device on the network must not be taken for the one asked for, here .5 when
        // .9 was typed.
        QTest::newRow("another network device")
            << QStringLiteral("192.168.0.9") << header + "192.168.0.5:5555\tdevice\n\n" << QString();
    }

    // The address goes to adb as one argument, exactly as typed; the box is dismissed before the history
    // entry; the state changes after the box and the busy flag is released last. Only an address that connected
    // is kept for the address entries.
    void connect()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, devices);
        QFETCH(QString, serial);
        const bool connected = !serial.isEmpty();
        FakeTools fakes;
        // Only "devices" is given an answer. The rows differ in that listing and not in what "adb
        // connect" reports, so the listing decides between success and failure.
        fakes.answer(adb, {QStringLiteral("devices")}, 0, devices);
        ScriptedDialogs dialogs;
        bool busyWhileBoxOpen = true;
        // Starts as true while false is expected, so the check fails if the box never opens and
        // the callback never runs.
        bool connectedWhileBoxOpen = true;
        // Runs while the box is open. A log size of 0 shows that the history entry has not been
        // written yet, and the two flags capture the state at that moment for the checks after the
        // call.
        dialogs.dismiss([&](const ScriptedDialogs::Request &request) {
            QCOMPARE(request.logSize, 0);
            busyWhileBoxOpen = !myvariable::get_state_button();
            connectedWhileBoxOpen = myvariable::get_anbroidstatus();
        });

        // The slot named connect does not hide the namespace here, because lookup of a name in
        // front of :: ignores functions.
        connect::connectandroid(address);
        // The call returns while the work is still going on, with the button state already false.
        // Polling then runs the event loop until it turns true; as the last change made, it means
        // that the other results are final.
        QVERIFY(!myvariable::get_state_button());
        QTRY_VERIFY(myvariable::get_state_button());

        // Exactly two calls, in this order: the device list is only meaningful once the connect
        // has been attempted.
        QCOMPARE(fakes.calls(), QList<Call>({adbCall({QStringLiteral("connect"), address}),
                                             adbCall({QStringLiteral("devices")})}));
        QVERIFY(busyWhileBoxOpen);
        QVERIFY(!connectedWhileBoxOpen);
        if (connected) {
            QCOMPARE(dialogs.log(), QStringList({QStringLiteral("info:") + address + QStringLiteral("に接続しました")}));
            QCOMPARE(myvariable::get_log(), entries({address + QStringLiteral("に接続成功")}));
            QVERIFY(myvariable::get_anbroidstatus());
            QCOMPARE(myvariable::get_connecting_ip(), std::optional<QString>(address));
        } else {
            QCOMPARE(dialogs.log(),
                     QStringList({QStringLiteral("error:") + address + QStringLiteral("に接続できませんでした")}));
            QCOMPARE(myvariable::get_log(), entries({address + QStringLiteral("に接続失敗")}));
            QVERIFY(!myvariable::get_anbroidstatus());
            QCOMPARE(myvariable::get_connecting_ip(), std::nullopt);
        }
        QCOMPARE(myvariable::get_connecting_serial(), serial);
        QCOMPARE(myfunction::keptaddresses(), connected ? QStringList{address} : QStringList());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void adbMissingIsAFailedConnect()
    {
        FakeTools fakes;
        // With the program gone, the user sees the same box and history entry as for a device that
        // did not answer; the busy flag must still be released.
        fakes.remove(adb);
        ScriptedDialogs dialogs;
        dialogs.dismiss();
        connect::connectandroid(QStringLiteral("10.0.0.9"));
        QTRY_VERIFY(myvariable::get_state_button());
        QCOMPARE(dialogs.log(), QStringList({QStringLiteral("error:10.0.0.9に接続できませんでした")}));
        QCOMPARE(myvariable::get_log(), entries({QStringLiteral("10.0.0.9に接続失敗")}));
        QVERIFY(!myvariable::get_anbroidstatus());
    }

    void refusals_data()
    {
        // The rows also fix the order of the checks. Busy comes first and shows no box, then the
        // connection state, then the empty address: a connected user with an empty address is told
        // about the connection.
        QTest::addColumn<int>("operation"); // 0 connect, 1 reconnect, 2 disconnect
        QTest::addColumn<bool>("idle");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("connect while busy") << 0 << false << false << QStringLiteral("1.2.3.4") << QStringList();
        QTest::newRow("connect while connected, empty address")
            << 0 << true << true << QString() << QStringList({QStringLiteral("warning:すでに接続されています")});
        QTest::newRow("connect with empty address")
            << 0 << true << false << QString() << QStringList({QStringLiteral("warning:アドレスを入力してください")});
        QTest::newRow("reconnect while busy") << 1 << false << true << QStringLiteral("1.2.3.4") << QStringList();
        QTest::newRow("reconnect while disconnected, empty address")
            << 1 << true << false << QString()
            << QStringList({QStringLiteral("warning:切断されているため実行できません")});
        QTest::newRow("reconnect with empty address")
            << 1 << true << true << QString() << QStringList({QStringLiteral("warning:アドレスを入力してください")});
        QTest::newRow("disconnect while busy") << 2 << false << true << QString() << QStringList();
        QTest::newRow("disconnect while disconnected")
            << 2 << true << false << QString() << QStringList({QStringLiteral("warning:すでに切断されています")});
    }

    // A refusal runs nothing and changes no state.
    void refusals()
    {
        QFETCH(int, operation);
        QFETCH(bool, idle);
        QFETCH(bool, connected);
        QFETCH(QString, address);
        QFETCH(QStringList, boxes);
        FakeTools fakes;
        ScriptedDialogs dialogs;
        // One dismissal is scripted for each box expected, so the busy rows script none.
        for (qsizetype i = 0; i < boxes.size(); ++i)
            dialogs.dismiss();
        myvariable::set_state_button(idle);
        myvariable::set_androidstatus(connected);
        // A marker value: an action that cleared or overwrote the address before refusing would be
        // caught by the comparison below.
        myvariable::set_connecting_ip(QStringLiteral("earlier"));

        if (operation == 0)
            connect::connectandroid(address);
        else if (operation == 1)
            connect::reconnectandroid(address);
        else
            connect::disconnectandroid();

        QCOMPARE(dialogs.log(), boxes);
        QCOMPARE(myvariable::get_state_button(), idle);
        QCOMPARE(myvariable::get_anbroidstatus(), connected);
        QCOMPARE(myvariable::get_connecting_ip(), std::optional<QString>(QStringLiteral("earlier")));
        QVERIFY(myvariable::get_log().isEmpty());
        QVERIFY(fakes.calls().isEmpty());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void reconnect_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("success") << true;
        QTest::newRow("failure") << false;
    }

    void reconnect()
    {
        QFETCH(bool, listed);
        FakeTools fakes;
        fakes.devicesListed(listed ? QStringList{QStringLiteral("10.0.0.2:5555")} : QStringList());
        ScriptedDialogs dialogs;
        // Starts as true for the same reason as in connect: a callback that never ran would leave
        // it true and fail the check.
        bool connectedWhileRunning = true;
        dialogs.dismiss([&](const auto &) { connectedWhileRunning = myvariable::get_anbroidstatus(); });
        myvariable::set_androidstatus(true);
        myvariable::set_connecting_ip(QStringLiteral("10.0.0.1"));

        connect::reconnectandroid(QStringLiteral("10.0.0.2"));
        QVERIFY(!myvariable::get_anbroidstatus()); // cleared before the worker starts
        QTRY_VERIFY(myvariable::get_state_button());

        // The old connection is dropped first. The disconnect names no device, whereas the connect
        // carries the new address.
        QCOMPARE(fakes.calls(),
                 QList<Call>({adbCall({QStringLiteral("disconnect")}),
                              adbCall({QStringLiteral("connect"), QStringLiteral("10.0.0.2")}),
                              adbCall({QStringLiteral("devices")})}));
        QVERIFY(!connectedWhileRunning);
        QCOMPARE(myvariable::get_anbroidstatus(), listed);
        // A failed reconnect leaves the earlier address in place even though the connected flag is
        // now false; it is replaced only on success.
        QCOMPARE(myvariable::get_connecting_ip(),
                 std::optional<QString>(listed ? QStringLiteral("10.0.0.2") : QStringLiteral("10.0.0.1")));
        QCOMPARE(myvariable::get_log(), entries({listed ? QStringLiteral("10.0.0.2に接続成功")
                                                        : QStringLiteral("10.0.0.2に接続失敗")}));
        QCOMPARE(myfunction::keptaddresses(), listed ? QStringList{QStringLiteral("10.0.0.2")} : QStringList());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void clashIsExplained_data()
    {
        QTest::addColumn<bool>("reconnecting");
        QTest::addColumn<QString>("clashing"); // the command that meets the other program's server
        QTest::addColumn<bool>("listed");
        QTest::newRow("connect, connected") << false << QStringLiteral("connect") << true;
        QTest::newRow("connect, not connected") << false << QStringLiteral("connect") << false;
        // The message appears during the disconnect, before the connect has begun, and must still
        // be carried over to the connect's box.
        QTest::newRow("reconnect: its disconnect") << true << QStringLiteral("disconnect") << true;
    }

    // adb ends another program's server on its way and says so on standard error: the connect's box, success or
    // failure, adds the line that explains it; the history entry stays as it is.
    void clashIsExplained()
    {
        QFETCH(bool, reconnecting);
        QFETCH(QString, clashing);
        QFETCH(bool, listed);
        const QString address = QStringLiteral("10.0.0.2");
        FakeTools fakes;
        fakes.devicesListed(listed ? QStringList{address + QStringLiteral(":5555")} : QStringList());
        // The scripted answer is set for an exact argument list, so the address is appended for
        // "connect" and left out for "disconnect".
        QStringList args{clashing};
        if (clashing == QLatin1String("connect"))
            args << address;
        // The exit status is 0 and the standard output is empty, so the clash can be recognised
        // from the error text alone. The first number belongs to the server, 41, and the second to
        // this client, 39.
        fakes.answerWithErrors(adb, args, 0, {},
                               "adb server version (41) doesn't match this client (39); killing...\n"
                               "* daemon started successfully\n");
        ScriptedDialogs dialogs;
        dialogs.dismiss();
        if (reconnecting) {
            myvariable::set_androidstatus(true);
            connect::reconnectandroid(address);
        } else {
            connect::connectandroid(address);
        }
        QTRY_VERIFY(myvariable::get_state_button());

        const QString line = operations::clashline({QStringLiteral("41"), QStringLiteral("39")});
        // Guards the comparison below: if clashline returned an empty text, the expected box would
        // be empty of explanation too and could still match.
        QVERIFY(line.contains(QStringLiteral("41")));
        const QString box = listed ? QStringLiteral("info:") + address + QStringLiteral("に接続しました")
                                   : QStringLiteral("error:") + address + QStringLiteral("に接続できませんでした");
        // The explanation is a second line of the same box, not a box of its own, so the log holds
        // a single item.
        QCOMPARE(dialogs.log(), QStringList{box + u'\n' + line});
        QCOMPARE(myvariable::get_log(),
                 entries({address + (listed ? QStringLiteral("に接続成功") : QStringLiteral("に接続失敗"))}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // "adb disconnect" waits on a worker; the handler goes on once it has ended: the box, then the entry and the
    // state.
    void disconnectWaitsOnAWorker()
    {
        FakeTools fakes;
        // Exit status 1 is scripted on purpose, so a handler that took it for a failure would not
        // reach the success box expected below.
        fakes.answer(adb, {QStringLiteral("disconnect")}, 1); // the exit status is never looked at
        ScriptedDialogs dialogs;
        dialogs.dismiss([](const ScriptedDialogs::Request &request) { QCOMPARE(request.logSize, 0); });
        myvariable::set_androidstatus(true);
        myvariable::set_connecting_ip(QStringLiteral("10.0.0.1"));
        // Filled in so that clearing it can be observed; a serial left behind would keep naming
        // the old device in later commands.
        myvariable::set_connecting_serial(QStringLiteral("10.0.0.1:5555"));

        connect::disconnectandroid();
        // Unlike the checks after connectandroid, those below do not poll: by the time they run,
        // the box, the entry and the state change must all be done.
        QVERIFY(unguarded());

        QCOMPARE(fakes.calls(), QList<Call>({adbCall({QStringLiteral("disconnect")})}));
        QCOMPARE(dialogs.log(), QStringList({QStringLiteral("info:切断しました")}));
        QCOMPARE(myvariable::get_log(), entries({QStringLiteral("切断成功")}));
        QVERIFY(!myvariable::get_anbroidstatus());
        QCOMPARE(myvariable::get_connecting_ip(), std::nullopt);
        QCOMPARE(myvariable::get_connecting_serial(), QString()); // no command names the device any more
        QVERIFY(myvariable::get_state_button());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // While the connect worker runs, every other connection press is dropped without a box.
    void pressesWhileAWorkerRunsAreDropped()
    {
        FakeTools fakes;
        fakes.devicesListed({QStringLiteral("10.0.0.3:5555")});
        // Stops the worker inside "adb connect" until the name in the last argument is released,
        // which keeps the busy period open for as long as the test needs.
        fakes.hold(adb, {QStringLiteral("connect"), QStringLiteral("10.0.0.3")}, QStringLiteral("connect"));
        ScriptedDialogs dialogs;
        connect::connectandroid(QStringLiteral("10.0.0.3"));
        // Waits until the worker is really inside the held command, so that the three presses
        // below fall within the running connect.
        QTRY_VERIFY(fakes.isHeld(QStringLiteral("connect")));
        connect::connectandroid(QStringLiteral("10.0.0.4"));
        connect::reconnectandroid(QStringLiteral("10.0.0.4"));
        connect::disconnectandroid();
        QVERIFY(dialogs.requests().isEmpty());
        // The box of the first connect is still to come, so its dismissal is scripted only now,
        // after the check that the dropped presses asked for none.
        dialogs.dismiss();
        fakes.release(QStringLiteral("connect"));
        QTRY_VERIFY(myvariable::get_state_button());
        QCOMPARE(fakes.calls().size(), 2);
        QCOMPARE(myvariable::get_connecting_ip(), std::optional<QString>(QStringLiteral("10.0.0.3")));
        VERIFY_DIALOGS_DONE(dialogs);
    }

private:
    // Created in init and released in cleanup, so each data row gets a fresh folder and a fresh
    // set of workers.
    std::unique_ptr<TempWorkdir> m_workdir;
    std::unique_ptr<InstalledWorkers> m_workers;
};

// A QCoreApplication supplies the event loop that the polling macros spin; no window is needed
// because the boxes are scripted.
QTEST_GUILESS_MAIN(TestConnect)
#include "TestConnect.moc"

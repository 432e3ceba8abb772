// The helpers that bring a phone to a connection without a terminal, through the dark front-end's handlers:
// the device list, the switch from USB to Wi-Fi and pairing by code, against the fake adb.
#include "FakeTools.h"
#include "InstalledWorkers.h"
#include "ScriptedDialogs.h"
#include "TempWorkdir.h"
#include "TestInit.h"
#include "commands/connect.h"
#include "myvariable/myvariable.h"
#include "operations/connection.h"

#include <QTest>

#include <memory>

using namespace tarvex;
using adbcommands::Device;
using Call = FakeTools::Call;

namespace {
const QString adb = QStringLiteral("adb");
const QString usb = QStringLiteral("R58M20ABCDE");
const QByteArray header("List of devices attached\n");
const QString downloadpage = QStringLiteral("url:https://developer.android.com/studio/releases/platform-tools?hl=ja");

Call adbCall(QStringList args)
{
    return {adb, std::move(args)};
}
// Splits at every single blank and knows no quoting: "devices -l" gives "devices" and "-l", while
// two blanks in a row would give an empty argument. An argument that holds a blank, or characters
// outside Latin-1, has to be listed on its own.
QStringList words(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '));
}
// adb takes "-s" as an option of its own, so the serial goes before the subcommand: "tcpip 5555"
// becomes -s R58M20ABCDE tcpip 5555.
QStringList onusb(const char *line)
{
    return QStringList{QStringLiteral("-s"), usb} + words(line);
}
// The history keeps each entry with a line feed at its end, while the tables give the bare text.
// An empty list stays empty and so equals a history without entries.
QStringList entries(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out << text + QLatin1Char('\n');
    return out;
}
// The worker has ended and what it handed to the GUI thread has been done (a switch to Wi-Fi that waits for the
// phone takes some seconds; more where programs start slowly, as under Wine).
bool finished()
{
    // qWaitFor keeps the event loop turning, which the boxes and callbacks on the GUI thread
    // depend on. Both conditions count: the busy flag given back and no worker left running. After
    // 30 seconds it gives up with false, and the caller's QVERIFY reports it.
    if (!QTest::qWaitFor([] { return myvariable::get_state_button() && platform::workers().running() == 0; }, 30000))
        return false;
    QCoreApplication::sendPostedEvents();
    return true;
}
} // namespace

// A test scripts adb's answers in FakeTools and the user's in ScriptedDialogs, calls a connect::
// handler as a panel would, waits for the worker and only then checks what was run, shown or
// recorded. The wait matters, for the handlers work in the background and an early check would
// read a half-done state. choosedevice() alone runs no adb, as choose() is handed a device already
// parsed.
class TestConnectHelpers : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row, not once per test function. The connection, the
    // busy flag and the history are kept in myvariable for the whole process, so without the reset
    // the next row would find what a successful connect left behind.
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
        m_workdir = std::make_unique<TempWorkdir>(); // where a successful connect keeps its address
        m_workers = std::make_unique<InstalledWorkers>();
    }

    void cleanup()
    {
        // The reverse of the order in init(): the workers go while the directory that a connect
        // writes to still exists.
        m_workers.reset();
        m_workdir.reset();
    }

    // "adb devices -l" on a worker under the busy flag; the list reaches the panel on the GUI thread.
    void listdevices()
    {
        FakeTools fakes;
        // The command is held under the name "list" until release(), which gives the test a moment
        // when the worker is certain to be in the middle of it. The first device has a model field
        // and the second none, so the second must come out with an empty model.
        fakes.hold(adb, words("devices -l"), QStringLiteral("list"), 0,
                   header + "R58M20ABCDE            device usb:1-1 model:SM_A525F transport_id:1\n"
                            "0123456789ABCDEF       unauthorized usb:1-2 transport_id:2\n\n");
        ScriptedDialogs dialogs;
        QList<Device> shown;
        bool shownOnGuiThread = false;
        const connect::Stop stop = operations::connection::newstop();
        connect::listdevices(stop, [&](const QList<Device> &devices) {
            shown = devices;
            shownOnGuiThread = QThread::currentThread() == thread();
        });
        QTRY_VERIFY(fakes.isHeld(QStringLiteral("list")));
        QVERIFY(!myvariable::get_state_button());
        // The busy flag has to turn this call away. Its callback must not run, and the calls
        // compared further down must hold one "devices -l", not two.
        connect::listdevices(stop, [](const QList<Device> &) { QFAIL("a second list while the first runs"); });
        fakes.release(QStringLiteral("list"));
        QVERIFY(finished());
        QCOMPARE(shown, (QList<Device>{{usb, QStringLiteral("device"), QStringLiteral("SM_A525F")},
                                       {QStringLiteral("0123456789ABCDEF"), QStringLiteral("unauthorized"), {}}}));
        QVERIFY(shownOnGuiThread);
        QCOMPARE(fakes.calls(), QList<Call>({adbCall(words("devices -l"))}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void choosedevice_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("box"); // empty: the device is chosen
        QTest::newRow("ready") << QStringLiteral("device") << QString();
        QTest::newRow("unauthorized")
            << QStringLiteral("unauthorized")
            << QStringLiteral(
                   "warning:"
                   "端末でUSBデバッグが許可されていません。端末の画面の確認で「許可」を押してから、更新してください。");
        QTest::newRow("offline")
            << QStringLiteral("offline")
            << QStringLiteral(
                   "warning:"
                   "端末がオフラインです。ケーブルを挿し直すか、端末のUSBデバッグを入れ直してから、更新してください。");
        QTest::newRow("no permissions") << QStringLiteral("no permissions")
                                        << QStringLiteral(
                                               "warning:この端末を使う権限がありません。android-sdk-platform-tools-"
                                               "commonを導入し、ユーザーをplugdevグループに入れてログインし直してから、"
                                               "ケーブルを挿し直してください。");
        QTest::newRow("another state")
            << QStringLiteral("recovery")
            << QStringLiteral(
                   "warning:端末の準備ができていません（recovery）。端末の画面を確認してから、更新してください。");
    }

    void choosedevice()
    {
        QFETCH(QString, state);
        QFETCH(QString, box);
        ScriptedDialogs dialogs;
        if (!box.isEmpty())
            dialogs.dismiss();
        // An empty box column stands for two things that must agree: choose() returns true and no
        // box was opened. Any other row expects false and exactly that one box.
        QCOMPARE(operations::connection::choose({usb, state, {}}), box.isEmpty());
        QCOMPARE(dialogs.log(), box.isEmpty() ? QStringList() : QStringList{box});
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void wifi_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("listed"); // what "adb devices -l" lists
        QTest::addColumn<QByteArray>("routes"); // the phone's "ip route"
        QTest::addColumn<int>("tcpipExit");
        QTest::addColumn<int>("notListening"); // connection tests before the phone listens; -1: never
        QTest::addColumn<QList<Call>>("calls");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("history");
        const QByteArray ready = header + "R58M20ABCDE            device usb:1-1 model:SM_A525F transport_id:1\n\n";
        // The phone's address is the one after "src" on the wlan0 route, 192.168.0.23. With the
        // port given to "tcpip 5555" it makes the address below.
        const QByteArray wlan = "192.168.0.0/24 dev wlan0 proto kernel scope link src 192.168.0.23\n";
        const QString to = QStringLiteral("192.168.0.23:5555");
        const QList<Call> listing{adbCall(words("devices -l"))};
        // The commands run once the phone has been told to listen: the list, the route, the
        // switch. A row that fails earlier expects a shorter list, which proves that nothing is
        // run after the failing step.
        const QList<Call> upToTcpip =
            listing + QList<Call>{adbCall(onusb("shell ip route")), adbCall(onusb("tcpip 5555"))};
        const Call connectCall = adbCall({QStringLiteral("connect"), to});
        const Call test = adbCall(words("devices"));
        const QString choose = QStringLiteral("warning:端末一覧で端末を選んでから実行してください");
        QTest::newRow("empty entry") << QString() << ready << wlan << 0 << 0 << QList<Call>() << QStringList{choose}
                                     << QStringList();
        QTest::newRow("a serial adb does not list")
            << QStringLiteral("R58M99") << ready << wlan << 0 << 0 << listing << QStringList{choose} << QStringList();
        QTest::newRow("unauthorized")
            << usb << header + "R58M20ABCDE            unauthorized usb:1-1 transport_id:1\n\n"
            << wlan << 0 << 0 << listing
            << QStringList{QStringLiteral(
                   "warning:"
                   "端末でUSBデバッグが許可されていません。端末の画面の確認で「許可」を押してから、更新してください。")}
            << QStringList();
        // Here a tab separates serial and state, where the row above has a run of blanks; the
        // parsing has to take both.
        QTest::newRow("offline")
            << usb << header + "R58M20ABCDE\toffline\n\n"
            << wlan << 0 << 0 << listing
            << QStringList{QStringLiteral(
                   "warning:"
                   "端末がオフラインです。ケーブルを挿し直すか、端末のUSBデバッグを入れ直してから、更新してください。")}
            << QStringList();
        QTest::newRow("not on Wi-Fi")
            << usb << ready << QByteArray("10.12.0.0/20 dev rmnet_data0 proto kernel scope link src 10.12.3.4\n") << 0
            << 0 << listing + QList<Call>{adbCall(onusb("shell ip route"))}
            << QStringList{QStringLiteral(
                   "error:端末がWi-Fiに接続されていません。端末をWi-Fiに接続してから再度実行してください。")}
            << QStringList{QStringLiteral("Wi-Fiアドレスの取得失敗")};
        QTest::newRow("tcpip fails")
            << usb << ready << wlan << 1 << 0 << upToTcpip
            << QStringList{QStringLiteral(
                   "error:端末をWi-Fi接続に切り替えられませんでした。接続が切断されている可能性があります。")}
            << QStringList{QStringLiteral("Wi-Fi接続への切り替え失敗")};
        QTest::newRow("listening at once")
            << usb << ready << wlan << 0 << 0 << upToTcpip + QList<Call>{connectCall, test}
            << QStringList{QStringLiteral("info:192.168.0.23:5555に接続しました")}
            << QStringList{QStringLiteral("192.168.0.23:5555に接続成功")};
        // Two lists without the phone, then one with it: the connect is tried three times, each
        // try followed by a look at the list, which makes 3 + 3 × 2 = 9 calls. The row above needs
        // 3 + 2 = 5.
        QTest::newRow("listening after the phone restarts adb")
            << usb << ready << wlan << 0 << 2
            << upToTcpip + QList<Call>{connectCall, test, connectCall, test, connectCall, test}
            << QStringList{QStringLiteral("info:192.168.0.23:5555に接続しました")}
            << QStringList{QStringLiteral("192.168.0.23:5555に接続成功")};
    }

    // Each failing step has its box and history entry and changes nothing; a success is a connect to the
    // phone's Wi-Fi address on port 5555, as if typed.
    void wifi()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, listed);
        QFETCH(QByteArray, routes);
        QFETCH(int, tcpipExit);
        QFETCH(int, notListening);
        QFETCH(QList<Call>, calls);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, history);
        const QString to = QStringLiteral("192.168.0.23:5555");
        FakeTools fakes;
        fakes.answer(adb, words("devices -l"), 0, listed);
        fakes.answer(adb, onusb("shell ip route"), 0, routes);
        fakes.answer(adb, onusb("tcpip 5555"), tcpipExit, "restarting in TCP mode port: 5555\n");
        fakes.devicesListed({to});
        // The first notListening looks at the list find no device, and after them the list set by
        // devicesListed() answers. With 2 the third look finds the address, with 0 the first one
        // does.
        fakes.answerFirst(notListening, adb, words("devices"), 0, header + '\n');
        ScriptedDialogs dialogs;
        for (qsizetype i = 0; i < boxes.size(); ++i)
            dialogs.dismiss();

        QString shown;
        connect::wifiandroid(entry, [&](const QString &address) { shown = address; });
        QVERIFY(finished());

        QCOMPARE(fakes.calls(), calls);
        QCOMPARE(dialogs.log(), boxes);
        QCOMPARE(myvariable::get_log(), entries(history));
        // Success is read off the kind of the box, so each row of wifi_data() must expect at least
        // one box (constFirst() needs an element), and only a successful row may begin with
        // "info:".
        const bool connected = boxes.constFirst().startsWith(QLatin1String("info:"));
        QCOMPARE(myvariable::get_anbroidstatus(), connected);
        // Without a connection there is no address at all, std::nullopt, which is not equal to an
        // empty address. The serial is a plain string and is empty instead.
        QCOMPARE(myvariable::get_connecting_ip(), connected ? std::optional<QString>(to) : std::nullopt);
        QCOMPARE(myvariable::get_connecting_serial(), connected ? to : QString());
        QCOMPARE(shown, connected ? to : QString()); // the connect panel's entry: the address connected to
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // A phone that never listens: the connect is tried for about ten seconds, then fails as a connect does.
    void wifiNeverListening()
    {
        const QString to = QStringLiteral("192.168.0.23:5555");
        FakeTools fakes;
        fakes.answer(adb, words("devices -l"), 0, header + "R58M20ABCDE\tdevice\n\n");
        fakes.answer(adb, onusb("shell ip route"), 0, "192.168.0.0/24 dev wlan0 scope link src 192.168.0.23\n");
        fakes.devicesListed({usb});
        ScriptedDialogs dialogs;
        dialogs.dismiss();
        connect::wifiandroid(usb, {});
        // The helper keeps trying for about ten seconds, so the five seconds that QTRY_VERIFY
        // waits by default would give up in the middle of its tries.
        QTRY_VERIFY_WITH_TIMEOUT(myvariable::get_state_button(), 30000);
        QCOMPARE(dialogs.log(), QStringList{QStringLiteral("error:192.168.0.23:5555に接続できませんでした")});
        QCOMPARE(myvariable::get_log(), entries({QStringLiteral("192.168.0.23:5555に接続失敗")}));
        const qsizetype tries = fakes.calls().count(adbCall({QStringLiteral("connect"), to}));
        QVERIFY2(tries >= 5, qPrintable(QString::number(tries))); // once a second, not once
        QVERIFY(!myvariable::get_anbroidstatus());
    }

    // Allowed while connected: the connection moves to the phone's Wi-Fi address.
    void wifiWhileConnected()
    {
        const QString to = QStringLiteral("192.168.0.23:5555");
        FakeTools fakes;
        fakes.answer(adb, words("devices -l"), 0, header + "R58M20ABCDE\tdevice\n\n");
        fakes.answer(adb, onusb("shell ip route"), 0, "192.168.0.0/24 dev wlan0 scope link src 192.168.0.23\n");
        fakes.devicesListed({usb, to});
        // A connection over USB, set up by hand, with the phone's serial both as address and as
        // serial. Both have to change with the move: a serial left behind would still name the
        // phone on the cable.
        myvariable::set_androidstatus(true);
        myvariable::set_connecting_ip(usb);
        myvariable::set_connecting_serial(usb);
        ScriptedDialogs dialogs;
        dialogs.dismiss();
        connect::wifiandroid(usb, {});
        QVERIFY(finished());
        QCOMPARE(myvariable::get_connecting_ip(), std::optional<QString>(to));
        QCOMPARE(myvariable::get_connecting_serial(), to);
        QVERIFY(myvariable::get_anbroidstatus());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void pairing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output"); // of "adb pair"
        QTest::addColumn<QByteArray>("services");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("found"); // put into the connect panel's entry
        const QString address = QStringLiteral("192.168.0.5:37123");
        const QString code = QStringLiteral("123456");
        const QByteArray services("List of discovered mdns services\n"
                                  "adb-R58M20ABCDE-vWgJpq\t_adb-tls-connect._tcp\t192.168.0.5:41235\n"
                                  "adb-9B0X-Qq\t_adb-tls-connect._tcp\t192.168.0.9:40111\n");
        const QString badcode = QStringLiteral("warning:6桁のペアリングコードを入力してください");
        const QString paired = QStringLiteral(
            "info:"
            "ペアリングしました。端末の「ワイヤレスデバッグ」に表示されているIPアドレスとポートで接続してください。");
        QTest::newRow("no address") << QString() << code << 0 << QByteArray() << QByteArray()
                                    << QStringList{QStringLiteral("warning:アドレスを入力してください")}
                                    << QStringList() << QString();
        QTest::newRow("five digits") << address << QStringLiteral("12345") << 0 << QByteArray() << QByteArray()
                                     << QStringList{badcode} << QStringList() << QString();
        QTest::newRow("a letter") << address << QStringLiteral("12a456") << 0 << QByteArray() << QByteArray()
                                  << QStringList{badcode} << QStringList() << QString();
        // These are six characters and Unicode counts each of them as a digit, so a check with
        // QChar::isDigit() would let them through. Only 0 to 9 may pass.
        QTest::newRow("full-width digits") << address << QStringLiteral("１２３４５６") << 0 << QByteArray()
                                           << QByteArray() << QStringList{badcode} << QStringList() << QString();
        QTest::newRow("paired, connect address found")
            << address << code << 0
            << QByteArray("Successfully paired to 192.168.0.5:37123 [guid=adb-R58M20ABCDE-vWgJpq]\n") << services
            << QStringList{paired} << QStringList{QStringLiteral("192.168.0.5:37123とペアリング成功")}
            << QStringLiteral("192.168.0.5:41235");
        QTest::newRow("paired, no connect service of that host")
            << address << code << 0 << QByteArray("Successfully paired to 192.168.0.5:37123 [guid=adb-x]\n")
            << QByteArray("List of discovered mdns services\n") << QStringList{paired}
            << QStringList{QStringLiteral("192.168.0.5:37123とペアリング成功")} << QString();
        // The box repeats adb's output without its line feed. A connect service of this host is on
        // offer here too, yet found is empty: a failed pairing must not fill in an address.
        QTest::newRow("wrong code")
            << address << code << 1 << QByteArray("Failed: Wrong password or connection was dropped.\n") << services
            << QStringList{QStringLiteral(
                   "error:ペアリングできませんでした。\nFailed: Wrong password or connection was dropped.")}
            << QStringList{QStringLiteral("192.168.0.5:37123とペアリング失敗")} << QString();
        // The exit code is the same as for the wrong code above, so only the output tells the two
        // apart. The download page is opened after the box, and the history entry is the same for
        // both.
        QTest::newRow("adb without pair (29)")
            << address << code << 1 << QByteArray("adb: unknown command pair\n") << services
            << QStringList{QStringLiteral("error:ペアリングにはPlatform-Tools 30以降のadbが必要です。"), downloadpage}
            << QStringList{QStringLiteral("192.168.0.5:37123とペアリング失敗")} << QString();
    }

    void pairing()
    {
        QFETCH(QString, address);
        QFETCH(QString, code);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, services);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, history);
        QFETCH(QString, found);
        FakeTools fakes;
        fakes.answer(adb, {QStringLiteral("pair"), address, code}, exitCode, output);
        fakes.answer(adb, words("mdns services"), 0, services);
        ScriptedDialogs dialogs;
        // An opened page is logged like a box but waits for no answer, so nothing is scripted for
        // it.
        for (const QString &box : boxes)
            if (!box.startsWith(QLatin1String("url:")))
                dialogs.dismiss();
        QString entry;
        connect::pairandroid(address, code, operations::connection::newstop(),
                             [&](const QString &connectaddress) { entry = connectaddress; });
        QVERIFY(finished());
        QCOMPARE(dialogs.log(), boxes);
        QCOMPARE(myvariable::get_log(), entries(history));
        QCOMPARE(entry, found);
        QVERIFY(fakes.calls().isEmpty() == history.isEmpty()); // refused input runs nothing
        QVERIFY(!myvariable::get_anbroidstatus());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // A helper's stop (its panel's 戻る) ends the adb call it waits for at once: nothing is shown, nothing
    // recorded, and the busy flag comes back.
    void stopsEndTheWait_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::newRow("device list") << words("devices -l");
        QTest::newRow("pairing") << QStringList{QStringLiteral("pair"), QStringLiteral("192.168.0.5:37123"),
                                                QStringLiteral("123456")};
        QTest::newRow("pairing, looking for the connect address") << words("mdns services");
    }

    void stopsEndTheWait()
    {
        QFETCH(QStringList, held);
        FakeTools fakes;
        fakes.answer(adb, {QStringLiteral("pair"), QStringLiteral("192.168.0.5:37123"), QStringLiteral("123456")}, 0,
                     "Successfully paired to 192.168.0.5:37123 [guid=adb-x]\n");
        // In the pairing row the hold is on the same arguments as the answer above and has to
        // prevail over it. In the last row that answer stands: the pairing goes through and the
        // helper is held at its second command.
        fakes.hold(adb, held, QStringLiteral("held"), 0, header + "R58M20ABCDE\tdevice\n\n");
        ScriptedDialogs dialogs;
        if (held == words("mdns services"))
            dialogs.dismiss(); // the pairing's own box comes before the look
        const connect::Stop stop = operations::connection::newstop();
        // QFAIL in a lambda leaves only the lambda, but the test is marked as failed all the same,
        // even if the later checks pass.
        const auto shown = [](const QString &) { QFAIL("shown after the stop"); };
        if (held == words("devices -l"))
            connect::listdevices(stop, [](const QList<Device> &) { QFAIL("listed after the stop"); });
        else
            connect::pairandroid(QStringLiteral("192.168.0.5:37123"), QStringLiteral("123456"), stop, shown);
        QTRY_VERIFY(fakes.isHeld(QStringLiteral("held")));
        // Compared with the history before the stop and not with an empty one, as in the last row
        // the successful pairing may already have its entry.
        const QStringList before = myvariable::get_log();
        *stop = true;
        QVERIFY(finished()); // the held command is never released: only the stop ends it
        QCOMPARE(myvariable::get_log(), before);
        // One more turn of the event loop, so that a callback queued late would run and be noticed
        // here and not in the next row.
        QCoreApplication::processEvents();
        VERIFY_DIALOGS_DONE(dialogs);
    }

private:
    // Declared before the workers, so it is destroyed after them, in the same order as in
    // cleanup().
    std::unique_ptr<TempWorkdir> m_workdir;
    std::unique_ptr<InstalledWorkers> m_workers;
};

QTEST_GUILESS_MAIN(TestConnectHelpers)
#include "TestConnectHelpers.moc"

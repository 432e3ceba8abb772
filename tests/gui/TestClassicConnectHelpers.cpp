// The classic window's connection helpers (menu "接続"): the device list and pairing windows and the switch of
// the device in the IP entry to Wi-Fi, with the connection buttons' guard.
#include "DropEvents.h"
#include "TestClassicSupport.h"
#include "adbcommands/adbcommands.h"

#include <QListWidget>
#include <QRegularExpression>

using namespace classictest;

namespace {
const QString adbprogram = QStringLiteral("adb");
// The one call that the device list makes; the tests script, hold and compare it by these exact
// arguments.
const QStringList listing{QStringLiteral("devices"), QStringLiteral("-l")};
const QByteArray header("List of devices attached\n");
// One device that is ready and one that is not. The list shows the serial with the model for the
// first, and with the reason for the second, which has no model.
const QByteArray twodevices = header + "R58M20ABCDE            device usb:1-1 model:SM_A525F transport_id:1\n"
                                       "0123456789ABCDEF       unauthorized usb:1-2 transport_id:2\n\n";

// Waits until the list has exactly this many rows and gives null when the window is missing or the
// count is never reached, so the caller must check the result before using it.
QListWidget *devicelist(const Session &session, int items)
{
    auto *list = session.find<QListWidget>(QStringLiteral("device_list"));
    if (!list || !QTest::qWaitFor([&] { return list->count() == items; }))
        return nullptr;
    return list;
}

// As real mouse events these do nothing on a disabled button, which the tests of refused work
// depend on.
void pressbutton(QWidget *button)
{
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
}

// The buttons of the work a helper must not run beside, which a helper holds while it runs.
const QStringList helperbuttons{QStringLiteral("connect_button"), QStringLiteral("reconnect_button"),
                                QStringLiteral("disconnect_button"), QStringLiteral("apk_button"),
                                QStringLiteral("pushfile_button")};

// Keeps the order of the names passed in, so the result can be compared directly with
// helperbuttons when all are enabled.
QStringList enabled(const Session &session, const QStringList &names)
{
    QStringList out;
    for (const QString &name : names)
        if (session.button(name)->isEnabled())
            out << name;
    return out;
}
} // namespace

class TestClassicConnectHelpers : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    // Once open, choosing the entry again does nothing; a ready device goes into the IP entry (double-click or
    // 選択) and the window closes; one that is not ready says what to do.
    void deviceList()
    {
        Session session;
        QVERIFY(session.start());
        // Scripted before the window opens, because opening it already runs the listing.
        session.fakes.answer(adbprogram, listing, 0, twodevices);
        session.trigger(QStringLiteral("devicelistgui_action"));
        // Must find the open window and leave it: one window is counted below, and one listing at
        // the end.
        session.trigger(QStringLiteral("devicelistgui_action"));
        QCOMPARE(session.window->findChildren<QWidget *>(QStringLiteral("devicelistgui")).size(), 1);
        QListWidget *list = devicelist(session, 2);
        QVERIFY(list);
        QCOMPARE(list->item(0)->text(), QStringLiteral("R58M20ABCDE SM_A525F"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("0123456789ABCDEF (未許可)"));
        QVERIFY(session.idle());
        // The listing held this button while it ran; an open window alone does not.
        QVERIFY(session.button(QStringLiteral("connect_button"))->isEnabled());

        // The unauthorized device: choosing it must give the advice and leave the window open for
        // another try.
        list->setCurrentRow(1);
        session.dialogs.dismiss();
        pressbutton(session.button(QStringLiteral("select_button")));
        QCOMPARE(
            session.dialogs.log(),
            QStringList{QStringLiteral(
                "warning:"
                "端末でUSBデバッグが許可されていません。端末の画面の確認で「許可」を押してから、更新してください。")});
        QVERIFY(session.find<QListWidget>(QStringLiteral("device_list")));

        // Emits the signal directly instead of sending a double-click to the row's position on the
        // screen.
        emit list->itemDoubleClicked(list->item(0));
        QCOMPARE(session.address()->text(), QStringLiteral("R58M20ABCDE"));
        // Tried repeatedly, since the window may go only after further events have run.
        QTRY_VERIFY(!session.find<QListWidget>(QStringLiteral("device_list")));
        // Neither the second choice of the menu entry nor the two selections asked adb again.
        QCOMPARE(session.fakes.calls(), QList<Call>({adb(listing)}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // With no device the list still has one row, a hint in place of a device. It must not behave
    // like one: a double-click on it leaves the IP entry empty.
    void noDevice()
    {
        Session session;
        QVERIFY(session.start());
        // Only the header and the blank line that ends the listing.
        session.fakes.answer(adbprogram, listing, 0, header + '\n');
        session.trigger(QStringLiteral("devicelistgui_action"));
        QListWidget *list = devicelist(session, 1);
        QVERIFY(list);
        QCOMPARE(list->item(0)->text(),
                 QStringLiteral("端末が見つかりません。USBケーブルで接続し、端末でUSBデバッグを許可してください。"));
        emit list->itemDoubleClicked(list->item(0)); // nothing to choose
        QCOMPARE(session.address()->text(), QString());
    }

    // A helper holds the connection, install and send buttons while it runs (a drop waits for them too), and the
    // other helpers do nothing meanwhile; the power buttons stay as they were. At its end the five come back.
    void helpersHoldTheirButtons()
    {
        Session session;
        QVERIFY(session.start());
        // The listing hangs until it is released, which keeps the helper running for the checks
        // below.
        session.fakes.hold(adbprogram, listing, QStringLiteral("list"), 0, twodevices);
        session.trigger(QStringLiteral("devicelistgui_action"));
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("list")));
        QCOMPARE(enabled(session, helperbuttons), QStringList());
        // The power buttons are not among those a helper takes.
        QVERIFY(session.button(QStringLiteral("reboot_button"))->isEnabled());
        // Asks for a second listing during the first one; the single call at the end shows that it
        // was refused.
        pressbutton(session.button(QStringLiteral("refresh_button")));
        // Filled in so that the Wi-Fi entry has a device to work on: with an empty entry it would
        // stop at its warning and prove nothing about the running helper.
        session.address()->setText(QStringLiteral("R58M20ABCDE"));
        session.trigger(QStringLiteral("wifiandroid_action"));
        session.fakes.release(QStringLiteral("list"));
        // The listing that was held still arrives and fills both rows, undisturbed by the refused
        // attempts.
        QVERIFY(devicelist(session, 2));
        QVERIFY(session.idle());
        QCOMPARE(enabled(session, helperbuttons), helperbuttons);
        QCOMPARE(session.fakes.calls(), QList<Call>({adb(listing)}));
    }

    // The words choose the branch in helpersWaitForOtherWork(): they decide which adb command is
    // held and how the work is started.
    void helpersWaitForOtherWork_data()
    {
        QTest::addColumn<QString>("work"); // what runs, its adb command held
        QTest::newRow("connect") << QStringLiteral("connect");
        QTest::newRow("reconnect") << QStringLiteral("reconnect");
        QTest::newRow("install") << QStringLiteral("install");
        QTest::newRow("send a file") << QStringLiteral("push");
        QTest::newRow("drop") << QStringLiteral("drop");
    }

    // While a connection operation, an install, a transfer or a drop runs, every helper is refused as the busy
    // buttons are: no window's adb call, no box. Once that work ends, its buttons come back, and only then.
    void helpersWaitForOtherWork()
    {
        QFETCH(QString, work);
        Session session;
        QVERIFY(session.start());
        // Connecting has to start without a connection; the other kinds of work need a device to
        // run on.
        if (work != QLatin1String("connect"))
            QVERIFY(session.connect());
        const QString apk = makefile(session.dir.path(), QStringLiteral("a.apk"));
        const QString file = makefile(session.dir.path(), QStringLiteral("b.txt"));
        // The arguments of the call to hold. They must be exactly those the work will send, or the
        // hold never takes effect and the wait for it below fails.
        QStringList held;
        if (work == QLatin1String("connect")) {
            held = QStringList{QStringLiteral("connect"), QStringLiteral("192.168.0.5")};
            session.address()->setText(QStringLiteral("192.168.0.5"));
            // The address the connect is to end with; typed without a port, it is listed with
            // 5555.
            session.fakes.devicesListed({QStringLiteral("192.168.0.5:5555")});
        } else if (work == QLatin1String("reconnect")) {
            // Reconnecting begins with a disconnect, so holding that stops it at its first step.
            held = QStringList{QStringLiteral("disconnect")};
        } else if (work == QLatin1String("push")) {
            // Sending a file asks a question first and then for the file, so both replies are
            // queued in that order.
            held = session.ondevice(tarvex::adbcommands::push(file).args);
            session.dialogs.answer(true);
            session.dialogs.choose(file);
        } else {
            // Shared by the install button and the drop, as an APK dropped on the window runs the
            // same install command.
            held = session.ondevice(tarvex::adbcommands::install(apk).args);
            session.dialogs.choose(apk);
        }
        session.fakes.hold(adbprogram, held, QStringLiteral("work"), 0, "Success\n");
        // A drop has no button, so it is sent to the middle of the window. For the rest the
        // button's name follows from the work: "reconnect" gives reconnect_button, while push and
        // install have names of their own.
        if (work == QLatin1String("drop"))
            QVERIFY(dropat(session.window.get(), session.window->rect().center(), filesmime({apk}).get()).accepted);
        else
            QTest::mouseClick(session.button(work == QLatin1String("push")      ? QStringLiteral("pushfile_button")
                                             : work == QLatin1String("install") ? QStringLiteral("apk_button")
                                                                                : work + QStringLiteral("_button")),
                              Qt::LeftButton);
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("work")));
        // Which buttons are off depends on the work, so the state is noted and compared later, not
        // spelled out for each row. The check after it makes sure that at least one is held.
        const QStringList before = enabled(session, helperbuttons);
        QVERIFY(before != helperbuttons);
        // Sending a file has already asked its question by now, so the log is compared with this
        // copy and not with an empty one.
        const QStringList asked = session.dialogs.log();

        session.address()->setText(QStringLiteral("R58M20ABCDE"));
        session.trigger(QStringLiteral("wifiandroid_action"));
        session.trigger(QStringLiteral("devicelistgui_action"));
        session.trigger(QStringLiteral("pairinggui_action"));
        // A full address and six digits, so that the refusal cannot come from the check of the
        // code.
        session.find<QLineEdit>(QStringLiteral("pairing_address"))->setText(QStringLiteral("192.168.0.5:37123"));
        session.find<QLineEdit>(QStringLiteral("pairing_code"))->setText(QStringLiteral("654321"));
        pressbutton(session.button(QStringLiteral("pair_button")));
        pressbutton(session.button(QStringLiteral("qrcode_button")));
        // The QR window must not even open, since it would start calls of its own.
        QVERIFY(!session.find<QLabel>(QStringLiteral("qrcode_label")));
        // Delivers what is still queued, so that a call or box started late would show up in the
        // checks below.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(session.fakes.calls(), QList<Call>({adb(held)}));
        QCOMPARE(session.dialogs.log(), asked);
        // A refused helper that "gave back" the buttons would enable those the running work still
        // holds.
        QCOMPARE(enabled(session, helperbuttons), before); // nothing taken, nothing given back

        session.dialogs.dismiss(); // the work's own box
        session.fakes.release(QStringLiteral("work"));
        QVERIFY(session.idle());
        QCOMPARE(enabled(session, helperbuttons), helperbuttons);
    }

    // The switch to Wi-Fi ends as the classic connect does, and from then on the commands name the new address.
    void wifi()
    {
        // First the refusal with an empty IP entry, then the whole switch, and last a key press
        // that shows which device later commands go to.
        Session session;
        QVERIFY(session.start());
        const QString to = QStringLiteral("192.168.0.23:5555");
        session.dialogs.dismiss();
        session.trigger(QStringLiteral("wifiandroid_action")); // empty IP entry
        QCOMPARE(session.dialogs.log(),
                 QStringList{QStringLiteral("warning:端末一覧で端末を選んでから実行してください")});
        // Empties the log, so that the warning is not counted again with the box of the real run.
        session.dialogs.clear();

        session.fakes.answer(adbprogram, listing, 0, header + "R58M20ABCDE\tdevice\n\n");
        session.fakes.answer(adbprogram,
                             {QStringLiteral("-s"), QStringLiteral("R58M20ABCDE"), QStringLiteral("shell"),
                              QStringLiteral("ip"), QStringLiteral("route")},
                             0, "192.168.0.0/24 dev wlan0 proto kernel scope link src 192.168.0.23\n");
        session.fakes.devicesListed({QStringLiteral("R58M20ABCDE"), to});
        session.address()->setText(QStringLiteral("R58M20ABCDE"));
        session.dialogs.dismiss();
        session.trigger(QStringLiteral("wifiandroid_action"));
        QVERIFY(session.idle());
        QCOMPARE(session.dialogs.log(), QStringList{QStringLiteral("info:接続しました")});
        QCOMPARE(session.newhistory(), QStringList{QStringLiteral("192.168.0.23:5555に接続しました")});
        QVERIFY(tarvex::classic::get_androidstatus());
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        // The entry held the USB serial before the switch, so this also shows that it was
        // replaced.
        QCOMPARE(session.address()->text(), to); // what 再接続 takes from now on

        // Leaves only the key press in the log; its "-s" must name the Wi-Fi address and no longer
        // R58M20ABCDE.
        session.fakes.clearCalls();
        session.click(QStringLiteral("home_key_button"));
        QVERIFY(session.idle());
        QCOMPARE(session.fakes.calls(),
                 QList<Call>({adb({QStringLiteral("-s"), to, QStringLiteral("shell"), QStringLiteral("input"),
                                   QStringLiteral("keyevent"), QStringLiteral("3")})}));
    }

    // Pairing by code: a code that is not six digits is refused; after pairing, the phone's connect address is
    // put into the IP entry.
    void pairing()
    {
        // Both adb answers are scripted before the window opens. The pair answer fits only the
        // full code, so the first try with five digits has to stop before adb is called.
        Session session;
        QVERIFY(session.start());
        session.fakes.answer(adbprogram,
                             {QStringLiteral("pair"), QStringLiteral("192.168.0.5:37123"), QStringLiteral("654321")}, 0,
                             "Successfully paired to 192.168.0.5:37123 [guid=adb-x]\n");
        // The service carries the name adb-x, the same as the guid in the pairing answer. Its port
        // differs from the pairing one: 37123 is for pairing, 41235 for connecting.
        session.fakes.answer(adbprogram, {QStringLiteral("mdns"), QStringLiteral("services")}, 0,
                             "List of discovered mdns services\nadb-x\t_adb-tls-connect._tcp\t192.168.0.5:41235\n");
        session.trigger(QStringLiteral("pairinggui_action"));
        auto *address = session.find<QLineEdit>(QStringLiteral("pairing_address"));
        auto *code = session.find<QLineEdit>(QStringLiteral("pairing_code"));
        QVERIFY(address && code);
        address->setText(QStringLiteral("192.168.0.5:37123"));
        // Five digits, one too few.
        code->setText(QStringLiteral("65432"));
        session.dialogs.dismiss();
        pressbutton(session.button(QStringLiteral("pair_button")));
        QCOMPARE(session.dialogs.log(), QStringList{QStringLiteral("warning:6桁のペアリングコードを入力してください")});
        // The code is checked before any call to adb.
        QVERIFY(session.fakes.calls().isEmpty());

        code->setText(QStringLiteral("654321"));
        session.dialogs.dismiss();
        pressbutton(session.button(QStringLiteral("pair_button")));
        QVERIFY(session.idle());
        // The address is looked up after the pairing, so it may arrive later than the closing box.
        QTRY_COMPARE(session.address()->text(), QStringLiteral("192.168.0.5:41235"));
        QCOMPARE(session.newhistory(), QStringList{QStringLiteral("192.168.0.5:37123とペアリング成功")});
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // The QR code window, opened from the pairing window: the phone scans it, adb pairs and connects; the
    // connection ends as the classic connect does.
    void qrPairsAndConnects()
    {
        // The test plays the phone. It first lets the window wait with no service announced, then
        // reads the name and password out of the code and scripts the services a phone would
        // announce after scanning it.
        Session session;
        QVERIFY(session.start());
        session.fakes.answer(adbprogram, {QStringLiteral("mdns"), QStringLiteral("check")}, 0,
                             "mdns daemon version [Openscreen discovery 0.0.0]\n");
        // No service yet, which keeps the window waiting until the second answer for the same call
        // is set below.
        session.fakes.answer(adbprogram, {QStringLiteral("mdns"), QStringLiteral("services")}, 0,
                             "List of discovered mdns services\n");
        session.trigger(QStringLiteral("pairinggui_action"));
        pressbutton(session.button(QStringLiteral("qrcode_button")));
        auto *code = session.find<QLabel>(QStringLiteral("qrcode_label"));
        // Checked before the pointer is used in the next lines.
        QVERIFY(code);
        QVERIFY(code->pixmap().width() >= 200);
        QCOMPARE(session.find<QLabel>(QStringLiteral("qrhelp_label"))->text(),
                 QStringLiteral("端末の「ワイヤレスデバッグ」→「QRコードでデバイスをペア設定」で読み取ってください"));
        // Tried repeatedly, as the text appears only once the mdns check has been answered.
        QTRY_COMPARE(session.find<QLabel>(QStringLiteral("qrstatus_label"))->text(),
                     QStringLiteral("端末の読み取りを待っています"));
        // The wait for the phone holds the connection buttons like any other helper.
        QVERIFY(!session.button(QStringLiteral("connect_button"))->isEnabled());
        // Name and password are not known in advance, so they are taken from the text kept beside
        // the picture. The first capture is the service name, the second the password.
        const QRegularExpressionMatch read =
            QRegularExpression(QStringLiteral("^WIFI:T:ADB;S:(tarvex-[A-Za-z0-9]+);P:([A-Za-z0-9]+);;$"))
                .match(code->accessibleDescription());
        QVERIFY(read.hasMatch());
        // Now the phone has "scanned": a pairing service under the name from the code, and the
        // connect service that leads to port 41235.
        session.fakes.answer(adbprogram, {QStringLiteral("mdns"), QStringLiteral("services")}, 0,
                             "List of discovered mdns services\n" + read.captured(1).toUtf8() +
                                 "\t_adb-tls-pairing._tcp\t192.168.0.5:37123\n"
                                 "adb-x\t_adb-tls-connect._tcp\t192.168.0.5:41235\n");
        // Fits only if the window pairs with the password from its own code.
        session.fakes.answer(adbprogram,
                             {QStringLiteral("pair"), QStringLiteral("192.168.0.5:37123"), read.captured(2)}, 0,
                             "Successfully paired to 192.168.0.5:37123 [guid=adb-x]\n");
        session.fakes.devicesListed({QStringLiteral("192.168.0.5:41235")});
        // Queued before the wait, because the box comes up while that wait is running events.
        session.dialogs.dismiss();
        // Ten seconds instead of QtTest's usual five: the services have to be asked for again,
        // then come the pairing and the connection.
        QTRY_VERIFY_WITH_TIMEOUT(tarvex::classic::get_androidstatus(), 10000);
        QVERIFY(session.idle());
        QCOMPARE(session.dialogs.log(), QStringList{QStringLiteral("info:接続しました")});
        // Two entries in this order, as the pairing and the connection are separate steps with
        // different ports.
        QCOMPARE(session.newhistory(), (QStringList{QStringLiteral("192.168.0.5:37123とペアリング成功"),
                                                    QStringLiteral("192.168.0.5:41235に接続しました")}));
        QVERIFY(session.button(QStringLiteral("connect_button"))->isEnabled());
        QCOMPARE(session.address()->text(), QStringLiteral("192.168.0.5:41235"));
        QCOMPARE(session.status(), QStringLiteral("待機中"));
    }

    // Closing the QR window ends the wait at once, also while an adb call hangs.
    void qrWindowCloseStops()
    {
        // The services call hangs and this test never releases it, so only the closing of the
        // window can end it.
        Session session;
        QVERIFY(session.start());
        session.fakes.answer(adbprogram, {QStringLiteral("mdns"), QStringLiteral("check")}, 0,
                             "mdns daemon version [Openscreen discovery 0.0.0]\n");
        session.fakes.hold(adbprogram, {QStringLiteral("mdns"), QStringLiteral("services")},
                           QStringLiteral("services"));
        session.trigger(QStringLiteral("pairinggui_action"));
        pressbutton(session.button(QStringLiteral("qrcode_button")));
        // Closing earlier would miss the case meant here, a call already under way.
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("services")));
        // Found as a plain widget by its name; close() takes the same path as the user closing the
        // window.
        session.window->findChild<QWidget *>(QStringLiteral("qrpairinggui"))->close();
        QTRY_VERIFY(!session.find<QLabel>(QStringLiteral("qrcode_label")));
        // The held call was ended, not released; the buttons come back through the GUI thread's queue.
        QVERIFY(session.idle());
        QVERIFY(session.button(QStringLiteral("connect_button"))->isEnabled());
        // Stopping by closing the window is the user's wish, so it must not be reported as a
        // failure.
        QVERIFY(session.dialogs.log().isEmpty());
    }
};

QTEST_MAIN(TestClassicConnectHelpers)
#include "TestClassicConnectHelpers.moc"

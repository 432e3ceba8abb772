// The device list and pairing panels of the dark front-end, and the Wi-Fi switch of its connect panel: what
// they show and where their answers go.
#include "TestNewGuiSupport.h"
#include "myvariable/myvariable.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tarvex;
using namespace newguitest;
using Call = FakeTools::Call;

namespace {
const QString adb = QStringLiteral("adb");
const QStringList listing{QStringLiteral("devices"), QStringLiteral("-l")};
const QByteArray header("List of devices attached\n");
const QByteArray twodevices = header + "R58M20ABCDE            device usb:1-1 model:SM_A525F transport_id:1\n"
                                       "0123456789ABCDEF       unauthorized usb:1-2 transport_id:2\n\n";

QLineEdit *addressentry()
{
    return child<QLineEdit>(panel(QStringLiteral("connectpanel")), QStringLiteral("ipaddress"));
}

// The list's rows once the worker that asked adb has reported back.
QList<newgui::AccentButton *> rows(int count)
{
    QList<newgui::AccentButton *> found;
    // A shorter list at the end of the wait is what the caller's size check reports.
    [[maybe_unused]] const bool complete = QTest::qWaitFor([&] {
        found.clear();
        for (int i = 0; i < count; ++i)
            if (auto *row = toppanel()->findChild<newgui::AccentButton *>(QStringLiteral("device%1").arg(i)))
                found << row;
        return found.size() == count;
    });
    return found;
}
const QStringList mdnscheck{QStringLiteral("mdns"), QStringLiteral("check")};
const QStringList mdnsservices{QStringLiteral("mdns"), QStringLiteral("services")};

// The QR panel opened from the main window, with adb's mDNS working.
QLabel *openqr(Session &session)
{
    session.fakes.answer(adb, mdnscheck, 0, "mdns daemon version [Openscreen discovery 0.0.0]\n");
    if (!open({QStringLiteral("connectgui"), QStringLiteral("pairinggui"), QStringLiteral("qrpairinggui")}))
        return nullptr;
    return child<QLabel>(panel(QStringLiteral("qrpanel")), QStringLiteral("qrcode"));
}

#ifndef Q_OS_WIN
// What a phone's camera reads from the code as it is drawn (zbarimg of Debian's zbar-tools; the suites' own
// search path holds only the fake tools).
QString scan(QWidget *code)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"), {QStringLiteral("/usr/bin")});
    if (zbar.isEmpty())
        return QStringLiteral("<zbarimg missing: scripts/setup.sh test installs zbar-tools>");
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("qr.png"));
    if (!code->grab().save(file))
        return QStringLiteral("<not saved>");
    QProcess zbarimg;
    zbarimg.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    if (!zbarimg.waitForFinished(30000))
        return QStringLiteral("<zbarimg did not end>");
    return QString::fromUtf8(zbarimg.readAllStandardOutput()).trimmed();
}
#endif

const QRegularExpression invitation(QStringLiteral("^WIFI:T:ADB;S:(tarvex-[A-Za-z0-9]+);P:([A-Za-z0-9]+);;$"));
} // namespace

class TestNewGuiConnectHelpers : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
    }

    // One row a device at y=47+37*i in adb's order, white accent; a ready device goes into the address entry and
    // the list closes; one that waits for the phone's permission says what to do and stays.
    void rowsAndChoice()
    {
        Session session;
        session.fakes.answer(adb, listing, 0, twodevices);
        session.start();
        QVERIFY(open({QStringLiteral("connectgui"), QStringLiteral("devicelistgui")}));
        Panel *list = panel(QStringLiteral("devicelistpanel"));
        QVERIFY(list);
        const QList<newgui::AccentButton *> found = rows(2);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0)->text(), QStringLiteral("R58M20ABCDE SM_A525F"));
        QCOMPARE(found.at(1)->text(), QStringLiteral("0123456789ABCDEF (未許可)"));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(found.at(i)->mapTo(list, QPoint(0, 0)), QPoint(0, 47 + 37 * i));
            QCOMPARE(found.at(i)->size(), buttonsize(found.at(i)->font()));
            QVERIFY(shows(found.at(i), dark, white));
        }
        session.dialogs.dismiss();
        QTest::mouseClick(found.at(1), Qt::LeftButton);
        QCOMPARE(
            session.dialogs.log(),
            QStringList{QStringLiteral(
                "warning:"
                "端末でUSBデバッグが許可されていません。端末の画面の確認で「許可」を押してから、更新してください。")});
        QCOMPARE(toppanel(), list);
        QTest::mouseClick(found.at(0), Qt::LeftButton);
        QTRY_COMPARE(toppanel(), panel(QStringLiteral("connectpanel")));
        QCOMPARE(addressentry()->text(), QStringLiteral("R58M20ABCDE"));
        QCOMPARE(session.fakes.calls(), QList<Call>({{adb, listing}}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void noDevice()
    {
        Session session;
        session.fakes.answer(adb, listing, 0, header + '\n');
        session.start();
        QVERIFY(open({QStringLiteral("connectgui"), QStringLiteral("devicelistgui")}));
        QLabel *none = nullptr;
        QTRY_VERIFY((none = toppanel()->findChild<QLabel *>(QStringLiteral("nodevices"))));
        QCOMPARE(none->text(),
                 QStringLiteral("端末が見つかりません。USBケーブルで接続し、端末でUSBデバッグを許可してください。"));
        QVERIFY(none->isVisible());
    }

    // More devices than the space above "更新" holds: they scroll, and the last one can be reached.
    void manyDevicesScroll()
    {
        QByteArray many = header;
        for (int i = 0; i < 14; ++i)
            many += QStringLiteral("192.168.0.%1:5555\tdevice\n").arg(10 + i).toUtf8();
        Session session;
        session.fakes.answer(adb, listing, 0, many + '\n');
        session.start();
        QVERIFY(open({QStringLiteral("connectgui"), QStringLiteral("devicelistgui")}));
        const QList<newgui::AccentButton *> found = rows(14);
        QCOMPARE(found.size(), 14);
        auto *area = toppanel()->findChild<QScrollArea *>(QStringLiteral("devicerows"));
        QVERIFY(area);
        QVERIFY(area->geometry().bottom() < 419);
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        area->ensureWidgetVisible(found.last());
        QVERIFY(found.last()->visibleRegion().boundingRect().height() == found.last()->height());
        QTest::mouseClick(found.last(), Qt::LeftButton);
        QTRY_COMPARE(addressentry()->text(), QStringLiteral("192.168.0.23:5555"));
    }

    // "更新" asks adb again and shows what it lists now; while the list is being asked for, it does nothing.
    void refresh()
    {
        Session session;
        session.fakes.answer(adb, listing, 0, header + '\n');
        session.start();
        QVERIFY(open({QStringLiteral("connectgui"), QStringLiteral("devicelistgui")}));
        QTRY_VERIFY(toppanel()->findChild<QLabel *>(QStringLiteral("nodevices")));
        session.fakes.hold(adb, listing, QStringLiteral("list"), 0, twodevices);
        QVERIFY(press(toppanel(), QStringLiteral("refreshdevices")));
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("list")));
        QVERIFY(press(toppanel(), QStringLiteral("refreshdevices")));
        session.fakes.release(QStringLiteral("list"));
        QCOMPARE(rows(2).size(), 2);
        QVERIFY(!toppanel()->findChild<QLabel *>(QStringLiteral("nodevices")));
        QCOMPARE(session.fakes.calls(), QList<Call>({{adb, listing}, {adb, listing}}));
    }

    // A busy window opens no list.
    void busyOpensNoList()
    {
        Session session;
        session.start();
        QVERIFY(open({QStringLiteral("connectgui")}));
        myvariable::set_state_button(false);
        QVERIFY(press(toppanel(), QStringLiteral("devicelistgui")));
        QCOMPARE(toppanel()->objectName(), QStringLiteral("connectpanel"));
        QVERIFY(session.fakes.calls().isEmpty());
        myvariable::set_state_button(true);
    }

    void backStopsTheHelper_data()
    {
        QTest::addColumn<QStringList>("opening");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("under"); // the panel shown once the helper's has closed
        const QString connectpanel = QStringLiteral("connectpanel");
        QTest::newRow("device list") << QStringList{QStringLiteral("connectgui"), QStringLiteral("devicelistgui")}
                                     << listing << connectpanel;
        QTest::newRow("pairing to an address that does not answer")
            << QStringList{QStringLiteral("connectgui"), QStringLiteral("pairinggui")}
            << QStringList{QStringLiteral("pair"), QStringLiteral("192.168.0.99:37123"), QStringLiteral("123456")}
            << connectpanel;
        QTest::newRow("QR code, while adb mdns services hangs")
            << QStringList{QStringLiteral("connectgui"), QStringLiteral("pairinggui"), QStringLiteral("qrpairinggui")}
            << mdnsservices << QStringLiteral("pairingpanel");
    }

    // 戻る of a helper's panel while its adb call hangs: the panel closes at once, the call is ended, no box comes
    // later, and the busy flag is back.
    void backStopsTheHelper()
    {
        QFETCH(QStringList, opening);
        QFETCH(QStringList, held);
        QFETCH(QString, under);
        Session session;
        session.fakes.answer(adb, mdnscheck, 0, "mdns daemon version [Openscreen discovery 0.0.0]\n");
        session.fakes.hold(adb, held, QStringLiteral("held"));
        session.start();
        QVERIFY(open(opening));
        if (held.first() == QLatin1String("pair")) {
            child<QLineEdit>(toppanel(), QStringLiteral("pairingaddress"))->setText(held.at(1));
            child<QLineEdit>(toppanel(), QStringLiteral("pairingcode"))->setText(held.at(2));
            QVERIFY(press(toppanel(), QStringLiteral("pairandroid")));
        }
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("held")));
        QVERIFY(!myvariable::get_state_button());
        QVERIFY(press(toppanel(), QStringLiteral("destroyframe")));
        QCOMPARE(toppanel()->objectName(), under);
        QTRY_COMPARE(platform::workers().running(), 0); // the held call was ended, not released
        QVERIFY(myvariable::get_state_button());
        QCoreApplication::sendPostedEvents();
        QVERIFY(session.dialogs.log().isEmpty());
        QCOMPARE(addressentry()->text(), QString());
    }

    void wifi_data()
    {
        QTest::addColumn<QByteArray>("routes"); // the phone's "ip route"
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry"); // the address entry afterwards
        QTest::newRow("not on Wi-Fi") << QByteArray("10.12.0.0/20 dev rmnet_data0 scope link src 10.12.3.4\n")
                                      << QStringLiteral("error:端末がWi-Fiに接続されていません。端末をWi-Fiに接続してから再度実行してください。")
                                      << QStringLiteral("R58M20ABCDE");
        QTest::newRow("Wi-Fi on wlan1: the address connected to")
            << QByteArray("192.168.0.0/24 dev wlan1 proto kernel scope link src 192.168.0.23\n")
            << QStringLiteral("info:192.168.0.23:5555に接続しました") << QStringLiteral("192.168.0.23:5555");
    }

    // The serial in the address entry is the device switched to Wi-Fi; once connected, the entry shows the address
    // connected to, which 再接続 then takes.
    void wifi()
    {
        QFETCH(QByteArray, routes);
        QFETCH(QString, box);
        QFETCH(QString, entry);
        const QStringList iproute{QStringLiteral("-s"), QStringLiteral("R58M20ABCDE"), QStringLiteral("shell"),
                                  QStringLiteral("ip"), QStringLiteral("route")};
        Session session;
        session.fakes.answer(adb, listing, 0, header + "R58M20ABCDE            device usb:1-1 transport_id:1\n\n");
        session.fakes.answer(adb, iproute, 0, routes);
        session.fakes.devicesListed({QStringLiteral("R58M20ABCDE"), QStringLiteral("192.168.0.23:5555")});
        session.start();
        QVERIFY(open({QStringLiteral("connectgui")}));
        addressentry()->setText(QStringLiteral("R58M20ABCDE"));
        session.dialogs.dismiss();
        QVERIFY(press(toppanel(), QStringLiteral("wifiandroid")));
        QTRY_VERIFY(myvariable::get_state_button() && platform::workers().running() == 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(session.fakes.calls().value(1), (Call{adb, iproute}));
        QCOMPARE(session.dialogs.log(), QStringList{box});
        QCOMPARE(addressentry()->text(), entry);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Pairing by code: the address and the code as typed; the phone's connect address goes into the connect
    // panel's entry.
    void pairingFillsTheConnectEntry()
    {
        Session session;
        session.fakes.answer(adb,
                             {QStringLiteral("pair"), QStringLiteral("192.168.0.5:37123"), QStringLiteral("654321")}, 0,
                             "Successfully paired to 192.168.0.5:37123 [guid=adb-x]\n");
        session.fakes.answer(adb, {QStringLiteral("mdns"), QStringLiteral("services")}, 0,
                             "List of discovered mdns services\nadb-x\t_adb-tls-connect._tcp\t192.168.0.5:41235\n");
        session.start();
        QVERIFY(open({QStringLiteral("connectgui"), QStringLiteral("pairinggui")}));
        child<QLineEdit>(toppanel(), QStringLiteral("pairingaddress"))->setText(QStringLiteral("192.168.0.5:37123"));
        child<QLineEdit>(toppanel(), QStringLiteral("pairingcode"))->setText(QStringLiteral("654321"));
        session.dialogs.dismiss();
        QVERIFY(press(toppanel(), QStringLiteral("pairandroid")));
        QTRY_VERIFY(myvariable::get_state_button() && platform::workers().running() == 0);
        QVERIFY(press(toppanel(), QStringLiteral("destroyframe")));
        QTRY_COMPARE(addressentry()->text(), QStringLiteral("192.168.0.5:41235"));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Centred at the top, crisp black on white with its quiet zone, read by a phone as the invitation; a new
    // name and password at each opening.
    void qrCodeScans()
    {
        Session session;
        session.fakes.answer(adb, mdnsservices, 0, "List of discovered mdns services\n");
        session.start();
        QLabel *code = openqr(session);
        QVERIFY(code);
        QVERIFY(code->width() >= 200);
        QCOMPARE(code->x() + code->width() / 2, 150);
        QVERIFY(code->geometry().bottom() < 300);
        const QImage image = picture(code);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                QVERIFY2(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255), "a grey pixel: blurred");
            }
        QCOMPARE(image.pixel(image.width() / 30, image.height() / 30), qRgb(255, 255, 255)); // quiet zone
        QCOMPARE(child<QLabel>(toppanel(), QStringLiteral("qrhelp"))->text(),
                 QStringLiteral("端末の「ワイヤレスデバッグ」→「QRコードでデバイスをペア設定」で読み取ってください"));
        QTRY_COMPARE(child<QLabel>(toppanel(), QStringLiteral("qrstatus"))->text(),
                     QStringLiteral("端末の読み取りを待っています"));
        QVERIFY(invitation.match(code->accessibleDescription()).hasMatch());
        const QString first = code->accessibleDescription();
        QVERIFY(press(toppanel(), QStringLiteral("destroyframe")));
        QTRY_COMPARE(platform::workers().running(), 0);
        QVERIFY(press(toppanel(), QStringLiteral("qrpairinggui"))); // from the pairing panel, again
        QLabel *again = child<QLabel>(panel(QStringLiteral("qrpanel")), QStringLiteral("qrcode"));
        QVERIFY(again);
        QVERIFY(again->accessibleDescription() != first);
        QVERIFY(invitation.match(again->accessibleDescription()).captured(2) != invitation.match(first).captured(2));
#ifdef Q_OS_WIN
        QSKIP("zbarimg, which reads the code as a camera does, is a Debian program");
#else
        const QString read = scan(newgui::maingui()); // the whole window, as the phone sees it
        QCOMPARE(read, again->accessibleDescription());
        QVERIFY(read != first);
#endif
    }

    // The phone scans the code: adb finds it, pairs and connects, with no key press; the device's commands then
    // name it.
    void qrPairsAndConnects()
    {
        Session session;
        session.fakes.answer(adb, mdnsservices, 0, "List of discovered mdns services\n");
        session.start();
        QLabel *code = openqr(session);
        QVERIFY(code);
        const QRegularExpressionMatch read = invitation.match(code->accessibleDescription());
        QVERIFY(read.hasMatch());
        session.fakes.answer(adb, mdnsservices, 0,
                             "List of discovered mdns services\n" + read.captured(1).toUtf8() +
                                 "\t_adb-tls-pairing._tcp\t192.168.0.5:37123\n"
                                 "adb-R58M20ABCDE-vWgJpq\t_adb-tls-connect._tcp\t192.168.0.5:41235\n");
        session.fakes.answer(adb, {QStringLiteral("pair"), QStringLiteral("192.168.0.5:37123"), read.captured(2)}, 0,
                             "Successfully paired to 192.168.0.5:37123 [guid=adb-R58M20ABCDE-vWgJpq]\n");
        session.fakes.devicesListed({QStringLiteral("192.168.0.5:41235")});
        session.dialogs.dismiss();
        QTRY_VERIFY_WITH_TIMEOUT(myvariable::get_anbroidstatus(), 10000);
        QTRY_VERIFY(myvariable::get_state_button());
        QCOMPARE(session.dialogs.log(), QStringList{QStringLiteral("info:192.168.0.5:41235に接続しました")});
        QCOMPARE(myvariable::get_connecting_ip(), std::optional<QString>(QStringLiteral("192.168.0.5:41235")));
        QCOMPARE(myvariable::get_connecting_serial(), QStringLiteral("192.168.0.5:41235"));
        QTRY_COMPARE(addressentry()->text(), QStringLiteral("192.168.0.5:41235")); // under the QR and pairing panels
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
};

QTEST_MAIN(TestNewGuiConnectHelpers)
#include "TestNewGuiConnectHelpers.moc"

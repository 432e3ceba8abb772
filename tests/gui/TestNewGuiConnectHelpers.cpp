// The device list and pairing panels of the dark front-end, and the Wi-Fi switch of its connect panel: what
// they show and where their answers go.
#include "TestNewGuiSupport.h"
#include "myvariable/myvariable.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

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
        QCOMPARE(session.dialogs.log(),
                 QStringList{QStringLiteral("warning:端末でUSBデバッグが許可されていません。端末の画面の確認で「許可」を押してから、更新してください。")});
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
        QCOMPARE(none->text(), QStringLiteral("端末が見つかりません。USBケーブルで接続し、端末でUSBデバッグを許可してください。"));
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
        QVERIFY(press(toppanel(), QStringLiteral("destroyframe"))); // guarded: the list stays
        QCOMPARE(toppanel()->objectName(), QStringLiteral("devicelistpanel"));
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

    // The serial in the address entry is the device switched to Wi-Fi.
    void wifiTakesTheEntry()
    {
        Session session;
        session.fakes.answer(adb, listing, 0, header + "R58M20ABCDE\tdevice\n\n");
        session.start();
        QVERIFY(open({QStringLiteral("connectgui")}));
        addressentry()->setText(QStringLiteral("R58M20ABCDE"));
        session.dialogs.dismiss();
        QVERIFY(press(toppanel(), QStringLiteral("wifiandroid")));
        QTRY_VERIFY(myvariable::get_state_button() && platform::workers().running() == 0);
        const QList<Call> calls = session.fakes.calls();
        QVERIFY(calls.size() >= 2);
        QCOMPARE(calls.at(1), (Call{adb, {QStringLiteral("-s"), QStringLiteral("R58M20ABCDE"), QStringLiteral("shell"),
                                          QStringLiteral("ip"), QStringLiteral("route")}}));
        QCOMPARE(session.dialogs.log(),
                 QStringList{QStringLiteral("error:端末がWi-Fiに接続されていません。端末をWi-Fiに接続してから再度実行してください。")});
    }

    // Pairing by code: the address and the code as typed; the phone's connect address goes into the connect
    // panel's entry.
    void pairingFillsTheConnectEntry()
    {
        Session session;
        session.fakes.answer(adb, {QStringLiteral("pair"), QStringLiteral("192.168.0.5:37123"), QStringLiteral("654321")},
                             0, "Successfully paired to 192.168.0.5:37123 [guid=adb-x]\n");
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
};

QTEST_MAIN(TestNewGuiConnectHelpers)
#include "TestNewGuiConnectHelpers.moc"

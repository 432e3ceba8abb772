#include "commands/connect.h"
#include "myvariable/myvariable.h"
#include "newgui/Panel.h"
#include "newgui/factories.h"
#include "newgui/look.h"
#include "newgui/panels.h"
#include "operations/connection.h"
#include "operations/texts.h"
#include "platform/QrPicture.h"

#include <QPalette>
#include <QPointer>
#include <QScrollArea>

// The panels that bring a phone to the connect panel: the device list and pairing by code. Both lie over the
// connect panel and hand what they found to its address entry.
namespace tarvex::newgui {

using adbcommands::Device;
namespace texts = operations::texts;

namespace {

// The device rows: the first at y=47, one every 37 pixels, up to the refresh button; more of them scroll.
constexpr int rowstop = 47;
constexpr int rowstep = 37;
constexpr int refreshy = 419;
const QString rowcolour = QStringLiteral("#ffffff");

QScrollArea *createrowarea(QWidget *panel)
{
    auto *area = new QScrollArea(panel);
    area->setObjectName(QStringLiteral("devicerows"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = area->palette();
    colours.setColor(QPalette::Window, QColor(look::dark));
    area->setPalette(colours);
    area->setGeometry(0, rowstop, panel->width(), refreshy - rowstop);
    area->show();
    return area;
}

// A new rows widget for the area, one button per device (a press on a ready one chooses it), or the words
// saying there is none.
QWidget *createrows(const QList<Device> &devices, const std::function<void(const QString &)> &choose)
{
    auto *rows = new QWidget;
    rows->setAutoFillBackground(true);
    rows->setPalette(QPalette(QColor(look::dark)));
    if (devices.isEmpty()) {
        QLabel *none = create_blocklabel(rows, texts::nodevices, look::labelfont(11), 30, 3, 0, 0);
        none->setWordWrap(true);
        none->setObjectName(QStringLiteral("nodevices"));
        rows->resize(none->width(), none->height());
        return rows;
    }
    int height = 0;
    for (qsizetype i = 0; i < devices.size(); ++i) {
        const Device device = devices.at(i);
        QWidget *row = create_button(rows, operations::connection::devicetext(device), 0, rowstep * int(i), rowcolour,
                                     look::dark, [device, choose] {
                                         if (operations::connection::choose(device))
                                             choose(device.serial);
                                     });
        row->setObjectName(QStringLiteral("device%1").arg(i));
        height = row->geometry().bottom() + 1;
    }
    rows->resize(look::buttonsize(rows->font()).width(), height);
    return rows;
}

// The panel's 戻る, also when its helper runs: ends the helper's wait (its adb call, without a box) and closes.
std::function<void()> stopandback(Panel *panel, const connect::Stop &stop)
{
    QObject::connect(panel, &QObject::destroyed, [stop] { *stop = true; });
    return [stop, frame = QPointer<Panel>(panel)] {
        *stop = true;
        if (frame)
            frame->destroyframe();
    };
}

} // namespace

std::function<void(const QString &)> intoentry(QLineEdit *entry)
{
    return [target = QPointer<QLineEdit>(entry)](const QString &address) {
        if (target)
            target->setText(address);
    };
}

// Lists the devices adb knows, at the opening and on "更新". A press on a ready device puts its serial into the
// connect panel's address entry and closes the list; 戻る closes it at once.
void devicelistgui(QLineEdit *entry)
{
    if (!myvariable::get_state_button())
        return;
    auto *panel = new Panel(QStringLiteral("devicelistpanel"), false);
    const connect::Stop stop = operations::connection::newstop();
    create_label(panel, texts::choosedevice, look::labelfont(15), 22, 0)->setObjectName(QStringLiteral("devicelabel"));
    QScrollArea *area = createrowarea(panel);
    const auto choose = [target = QPointer<QLineEdit>(entry), frame = QPointer<Panel>(panel)](const QString &serial) {
        if (target)
            target->setText(serial);
        if (frame)
            frame->destroyframe();
    };
    const auto refresh = [area = QPointer<QScrollArea>(area), choose, stop] {
        connect::listdevices(stop, [area, choose](const QList<Device> &devices) {
            if (area)
                area->setWidget(createrows(devices, choose)); // the area frees the earlier rows
        });
    };
    addbuttons(panel,
               {
                   {"refreshdevices", texts::refresh, QStringLiteral("#46ff00"), refreshy, refresh},
                   {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#0055ff"), 456, stopandback(panel, stop)},
               });
    refresh();
}

// Pairing by QR code: the phone scans the code; adb finds it, pairs and connects while the panel is open. 戻る
// (whatever the busy flag says) and the panel's end stop the waiting and every command it runs.
void qrpairinggui(QLineEdit *entry)
{
    if (!myvariable::get_state_button())
        return;
    auto *panel = new Panel(QStringLiteral("qrpanel"), false);
    const operations::qrpairing::Invitation invitation = operations::qrpairing::invite();
    auto *code = new QLabel(panel);
    code->setObjectName(QStringLiteral("qrcode"));
    code->setPixmap(platform::qrpicture(invitation.text(), 220));
    code->setAccessibleDescription(invitation.text()); // what the code says, for screen readers
    code->setGeometry((panel->width() - code->pixmap().width()) / 2, 24, code->pixmap().width(),
                      code->pixmap().height());
    code->show();
    const int below = code->geometry().bottom() + 16;
    QLabel *help = create_blocklabel(panel, texts::qrhelp, look::labelfont(11), 30, 3, 0, below);
    help->setWordWrap(true);
    help->setGeometry(10, below, panel->width() - 20, help->height());
    help->setObjectName(QStringLiteral("qrhelp"));
    QLabel *status = create_blocklabel(panel, QString(), look::labelfont(11), 30, 1, 0, help->geometry().bottom() + 8);
    status->setGeometry(10, status->y(), panel->width() - 20, status->height());
    status->setObjectName(QStringLiteral("qrstatus"));
    const connect::Stop stop = operations::connection::newstop();
    addbuttons(panel,
               {{"destroyframe", QStringLiteral("戻る"), QStringLiteral("#0055ff"), 456, stopandback(panel, stop)}});
    connect::qrpairandroid(
        invitation, stop,
        [status = QPointer<QLabel>(status)](const QString &text) {
            if (status)
                status->setText(text);
        },
        intoentry(entry));
}

// Pairing by the six-digit code the phone shows under "ワイヤレスデバッグ"; the phone's connect address, when adb
// finds it, goes into the connect panel's address entry. 戻る closes it at once, a running pairing ended.
void pairinggui(QLineEdit *entry)
{
    auto *panel = new Panel(QStringLiteral("pairingpanel"), false);
    const connect::Stop stop = operations::connection::newstop();
    create_label(panel, texts::pairingaddress, look::labelfont(15), 22, 0)
        ->setObjectName(QStringLiteral("pairingaddresslabel"));
    QLineEdit *address = create_entry(panel, 144, 8);
    address->setObjectName(QStringLiteral("pairingaddress"));
    create_label(panel, texts::pairingcode, look::labelfont(15), 22, 37)
        ->setObjectName(QStringLiteral("pairingcodelabel"));
    QLineEdit *code = create_entry(panel, 144, 45);
    code->setObjectName(QStringLiteral("pairingcode"));
    const auto pair = [address, code, stop, entry] {
        connect::pairandroid(address->text(), code->text(), stop, intoentry(entry));
    };
    addbuttons(panel,
               {
                   {"pairandroid", texts::pairing, QStringLiteral("#ffcc66"), 82, pair},
                   {"qrpairinggui", texts::qrcode, QStringLiteral("#ff009b"), 119, [entry] { qrpairinggui(entry); }},
                   {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#0055ff"), 156, stopandback(panel, stop)},
               });
}

} // namespace tarvex::newgui

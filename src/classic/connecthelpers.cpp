/*
 * Opens, fills and closes the device list, pairing and QR code windows, and passes their presses
 * on to the shared connection and pairing operations. Each window has a QPointer, a stop for its
 * helper and a flag in windowflags() that is true while the window may open. Opening tests the
 * flag, renews the stop, builds and shows the window and clears the flag; closing ends the stop,
 * destroys the window and sets the flag again. The QR window differs: its wait must start first,
 * and a refusal discards the window unseen.
 */
#include "classic/connecthelpers.h"

#include "classic/MainWindow.h"
#include "classic/SecondaryWindow.h"
#include "classic/connection.h"
#include "classic/report.h"
#include "classic/state.h"
#include "operations/connection.h"
#include "operations/qrpairing.h"
#include "operations/texts.h"
#include "platform/QrPicture.h"
#include "platform/Workers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

namespace tarvex::classic {

using adbcommands::Device;
namespace connection = operations::connection;
namespace texts = operations::texts;

namespace {

// A QPointer turns null when its window is destroyed, so the close functions can test it even if
// the window went another way.
QPointer<SecondaryWindow> listwindow;
QPointer<SecondaryWindow> pairingwindow;
QPointer<SecondaryWindow> qrwindow;
// Each window's helper stops when the window closes.
connection::Stop liststop;
connection::Stop pairingstop;
connection::Stop qrstop;

// A window's stop, for a window opening now; the one of its last opening ended.
connection::Stop &renew(connection::Stop &stop)
{
    // The old stop is set before it is replaced. Work that still holds it would otherwise wait on
    // a flag that nobody here can reach any more.
    if (stop)
        *stop = true;
    stop = connection::newstop();
    return stop;
}

// A second call does nothing, because the first leaves the stop empty.
void end(connection::Stop &stop)
{
    if (stop)
        *stop = true;
    stop.reset();
}

void showdevices(QListWidget *list, const QList<Device> &devices)
{
    list->clear();
    for (const Device &device : devices) {
        auto *item = new QListWidgetItem(connection::devicetext(device), list);
        // choose() reads these three strings back by position, so the order serial, state, model
        // must stay the same in both places.
        item->setData(Qt::UserRole, QStringList{device.serial, device.state, device.model});
    }
    if (devices.isEmpty())
        new QListWidgetItem(texts::nodevices, list); // no device data: choosing it does nothing
}

void refresh(QListWidget *list)
{
    // If the window has gone when the answer arrives, the QPointer is null and the answer is
    // dropped.
    connection::listdevices(helperfront(), liststop,
                            [list = QPointer<QListWidget>(list)](const QList<Device> &devices) {
                                if (list)
                                    showdevices(list, devices);
                            });
}

void choose(const QListWidgetItem *item)
{
    // The item is null when the select button is pressed with no current row. The "no devices" row
    // carries no data, so it gives an empty list; both cases end at the size check.
    const QStringList fields = item ? item->data(Qt::UserRole).toStringList() : QStringList();
    if (fields.size() != 3)
        return;
    const Device device{fields.at(0), fields.at(1), fields.at(2)};
    // A refused device leaves the address as it was and the list open for another choice.
    if (!connection::choose(device))
        return;
    setaddress(device.serial);
    // This comes last because the item belongs to the window being closed.
    closedevicelistgui();
}

void buildlist(SecondaryWindow &window)
{
    auto *layout = new QVBoxLayout(&window);
    auto *list = new QListWidget(&window);
    list->setObjectName(QStringLiteral("device_list"));
    layout->addWidget(list);
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [](QListWidgetItem *item) { choose(item); });
    layout->addWidget(
        window.pressbutton(QStringLiteral("select_button"), texts::select, [list] { choose(list->currentItem()); }), 0,
        Qt::AlignHCenter);
    layout->addWidget(window.pressbutton(QStringLiteral("refresh_button"), texts::refresh, [list] { refresh(list); }),
                      0, Qt::AlignHCenter);
    // The first fill already hands out liststop, so the stop must be renewed before this function
    // is called.
    refresh(list);
}

QLineEdit *pairingentry(SecondaryWindow &window, QGridLayout *grid, int row, const QString &label, const QString &name)
{
    grid->addWidget(new QLabel(label, &window), row, 0);
    auto *entry = new QLineEdit(&window);
    entry->setObjectName(name);
    grid->addWidget(entry, row, 1);
    return entry;
}

void buildpairing(SecondaryWindow &window)
{
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    QLineEdit *address = pairingentry(window, grid, 0, texts::pairingaddress, QStringLiteral("pairing_address"));
    QLineEdit *code = pairingentry(window, grid, 1, texts::pairingcode, QStringLiteral("pairing_code"));
    // Both entries and pairingstop are read at the press, not when the window is built. The raw
    // pointers hold because the entries and the button are children of the same window.
    const auto pair = [address, code] {
        connection::pairbycode(helperfront(), address->text(), code->text(), pairingstop);
    };
    layout->addWidget(window.pressbutton(QStringLiteral("pair_button"), texts::pairing, pair), 0, Qt::AlignHCenter);
    layout->addWidget(window.pressbutton(QStringLiteral("qrcode_button"), texts::qrcode, qrpairinggui), 0,
                      Qt::AlignHCenter);
    layout->addStretch();
}

// The code centred at the top, what to do on the phone under it, and the wait's status line.
QLabel *buildqr(SecondaryWindow &window, const operations::qrpairing::Invitation &invitation)
{
    auto *layout = new QVBoxLayout(&window);
    auto *code = new QLabel(&window);
    code->setObjectName(QStringLiteral("qrcode_label"));
    code->setPixmap(platform::qrpicture(invitation.text(), 220));
    code->setAccessibleDescription(invitation.text()); // what the code says, for screen readers
    layout->addWidget(code, 0, Qt::AlignHCenter);
    auto *help = new QLabel(texts::qrhelp, &window);
    help->setObjectName(QStringLiteral("qrhelp_label"));
    help->setWordWrap(true);
    layout->addWidget(help);
    auto *status = new QLabel(&window);
    status->setObjectName(QStringLiteral("qrstatus_label"));
    layout->addWidget(status);
    layout->addStretch();
    return status;
}

} // namespace

void devicelistgui()
{
    // True means closed and free to open; a second request while the list is open returns here.
    if (!windowflags().devicelist_gui_status)
        return;
    renew(liststop);
    listwindow =
        new SecondaryWindow(QStringLiteral("devicelistgui"), texts::devicelist, {380, 300}, closedevicelistgui);
    buildlist(*listwindow);
    listwindow->show();
    windowflags().devicelist_gui_status = false;
}

void closedevicelistgui()
{
    // The stop is ended before the window goes, so the helper is told first. Every step also works
    // when the window has already gone, and the flag always ends up true.
    end(liststop);
    if (listwindow)
        listwindow->destroywindow();
    listwindow.clear();
    windowflags().devicelist_gui_status = true;
}

void wifiandroid()
{
    // Without a main window the switch is asked for with an empty address.
    connection::wifi(helperfront(), MainWindow::current() ? MainWindow::current()->address_text->text() : QString());
}

void pairinggui()
{
    if (!windowflags().pairing_gui_status)
        return;
    renew(pairingstop);
    pairingwindow = new SecondaryWindow(QStringLiteral("pairinggui"), texts::pairing, {340, 150}, closepairinggui);
    buildpairing(*pairingwindow);
    pairingwindow->show();
    windowflags().pairing_gui_status = false;
}

void qrpairinggui()
{
    if (!windowflags().qrpairing_gui_status)
        return;
    const operations::qrpairing::Invitation invitation = operations::qrpairing::invite();
    // The window stays in a local variable until the wait has started. On a refusal qrwindow and
    // its flag are therefore untouched, and the next press can try again.
    auto *window = new SecondaryWindow(QStringLiteral("qrpairinggui"), texts::qrcode, {340, 420}, closeqrpairinggui);
    QLabel *status = buildqr(*window, invitation);
    // The wait may report after the window has closed; the text is then dropped.
    const auto show = [status = QPointer<QLabel>(status)](const QString &text) {
        if (status)
            status->setText(text);
    };
    if (!operations::qrpairing::start(invitation, helperfront(), renew(qrstop), show)) {
        end(qrstop); // the connection work is held: no window
        delete window;
        return;
    }
    qrwindow = window;
    qrwindow->show();
    windowflags().qrpairing_gui_status = false;
}

void closeqrpairinggui()
{
    end(qrstop);
    if (qrwindow)
        qrwindow->destroywindow();
    qrwindow.clear();
    windowflags().qrpairing_gui_status = true;
}

void closepairinggui()
{
    // Only the pairing window's own stop ends here. A QR window opened from it has a separate stop
    // and flag, and its wait goes on.
    end(pairingstop);
    if (pairingwindow)
        pairingwindow->destroywindow();
    pairingwindow.clear();
    windowflags().pairing_gui_status = true;
}

} // namespace tarvex::classic

#include "classic/connection.h"

#include "adbcommands/adbcommands.h"
#include "classic/report.h"
#include "classic/state.h"
#include "myfunction/keptsettings.h"
#include "operations/OperationRunner.h"
#include "operations/connection.h"
#include "operations/texts.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QThread>

namespace tarvex::classic {

using platform::ProcessRunner;

namespace {

bool addressgiven(const QLineEdit &address)
{
    if (!address.text().isEmpty())
        return true;
    msgbox_showwarning(operations::texts::noaddress);
    return false;
}

// The connected device from now on: every command names it. Its address is offered again by the IP entry.
void connectedas(const QString &serial, const QString &address)
{
    set_deviceserial(serial);
    set_androidstatus(true);
    myfunction::keepaddress(address);
}

QString withaddress(QString text, const QString &address)
{
    return text.replace(QStringLiteral("{address}"), address);
}

} // namespace

void connectandroid(const QLineEdit &address)
{
    if (get_androidstatus()) {
        msgbox_showwarning(operations::texts::alreadyconnected);
        return;
    }
    if (!addressgiven(address))
        return;
    if (!buttonenabled(Button::connect_button))
        return;
    changestatus(QStringLiteral("接続中"));
    setbuttonsenabled(connectionbuttons, false);
    platform::workers().start(QStringLiteral("connect"), [text = address.text()] { connect(text); });
}

void connect(const QString &address)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    setaddressreadonly(true);
    ProcessRunner::run(adbcommands::connect(address));
    setaddressreadonly(false);
    reportconnect(address, operations::connection::testconnection(address));
    changestatus(operations::texts::idle);
    setbuttonsenabled(connectionbuttons, true);
}

void reportconnect(const QString &address, const std::optional<QString> &serial)
{
    if (!serial) {
        changestatus(QStringLiteral("接続失敗"));
        msgbox_showerror(operations::texts::connectfailed);
        return;
    }
    changestatus(QStringLiteral("接続完了"));
    msgbox_showinfo(operations::texts::connected);
    connectedas(*serial, address);
    addlog(operations::texts::connectedto(address));
}

void reconnectandroid(const QLineEdit &address)
{
    if (!buttonenabled(Button::reconnect_button))
        return;
    if (!get_androidstatus()) {
        msgbox_showwarning(operations::texts::disconnectedcannotrun);
        return;
    }
    if (!addressgiven(address))
        return;
    changestatus(QStringLiteral("再接続中"));
    set_androidstatus(false);
    setbuttonsenabled(reconnectbuttons, false);
    platform::workers().start(QStringLiteral("reconnect"), [text = address.text()] { reconnect(text); });
}

void reconnect(const QString &address)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    setaddressreadonly(true);
    ProcessRunner::run(adbcommands::disconnect());
    ProcessRunner::run(adbcommands::connect(address));
    setaddressreadonly(false);
    const std::optional<QString> serial = operations::connection::testconnection(address);
    if (!serial) {
        msgbox_showerror(operations::texts::connectfailed);
        changestatus(QStringLiteral("再接続失敗"));
    } else {
        msgbox_showinfo(operations::texts::connected);
        changestatus(QStringLiteral("再接続しました"));
        addlog(withaddress(QStringLiteral("{address}に再接続しました"), address));
        connectedas(*serial, address);
    }
    setbuttonsenabled(reconnectbuttons, true);
    changestatus(operations::texts::idle);
}

void disconnectandroid()
{
    if (!buttonenabled(Button::disconnect_button))
        return;
    if (!get_androidstatus()) {
        msgbox_showwarning(operations::texts::alreadydisconnected);
        return;
    }
    // The command waits on a worker behind the window's input guard; the rest follows once it has ended.
    operations::disconnect([] {
        msgbox_showinfo(operations::texts::disconnected);
        addlog(operations::texts::disconnected);
        set_androidstatus(false);
        set_deviceserial({});
    });
}

} // namespace tarvex::classic

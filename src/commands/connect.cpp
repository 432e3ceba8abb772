#include "commands/connect.h"

#include "adbcommands/adbcommands.h"
#include "commands/operation.h"
#include "myfunction/keptsettings.h"
#include "myfunction/msgbox.h"
#include "myvariable/myvariable.h"
#include "operations/OperationRunner.h"
#include "operations/connection.h"
#include "operations/texts.h"

#include <QCoreApplication>
#include <QThread>

namespace tarvex::connect {

using platform::ProcessRunner;

namespace {

// Steps 3 and 4 of the connect worker, shared with reconnect and the connection helpers: serial is the one
// the connection test found the device ready under.
void report(const QString &address, const std::optional<QString> &serial)
{
    if (!serial) {
        myfunction::msgbox_showerror(address + QStringLiteral("に接続できませんでした"));
        myvariable::add_log(address + QStringLiteral("に接続失敗"));
        return;
    }
    myfunction::msgbox_showinfo(operations::texts::connectedto(address));
    myvariable::add_log(address + QStringLiteral("に接続成功"));
    myvariable::set_connecting_serial(*serial);
    myvariable::set_androidstatus(true);
    myvariable::set_connecting_ip(address);
    myfunction::keepaddress(address); // offered again by the address entries
}

class NewConnection : public operations::connection::Connection
{
public:
    void connected(const QString &address, const std::optional<QString> &serial) override
    {
        report(address, serial);
    }
    void record(const QString &entry) override { myvariable::add_log(entry); }
};

bool addressgiven(const QString &address)
{
    if (!address.isEmpty())
        return true;
    myfunction::msgbox_showwarning(operations::texts::noaddress);
    return false;
}

} // namespace

void connectandroid(const QString &address)
{
    if (!myvariable::get_state_button())
        return;
    if (myvariable::get_anbroidstatus()) {
        myfunction::msgbox_showwarning(operations::texts::alreadyconnected);
        return;
    }
    if (!addressgiven(address))
        return;
    operation::startworker(QStringLiteral("connect"), [address] { connect(address); });
}

void connect(const QString &address)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    report(address, operations::connection::connectto(address));
}

void reconnectandroid(const QString &address)
{
    if (!myvariable::get_state_button())
        return;
    if (!myvariable::get_anbroidstatus()) {
        myfunction::msgbox_showwarning(operations::texts::disconnectedcannotrun);
        return;
    }
    if (!addressgiven(address))
        return;
    myvariable::set_androidstatus(false);
    operation::startworker(QStringLiteral("reconnect"), [address] { reconnect(address); });
}

void reconnect(const QString &address)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    ProcessRunner::run(adbcommands::disconnect());
    report(address, operations::connection::connectto(address));
}

void disconnectandroid()
{
    if (!myvariable::get_state_button())
        return;
    if (!myvariable::get_anbroidstatus()) {
        myfunction::msgbox_showwarning(operations::texts::alreadydisconnected);
        return;
    }
    // The command waits on a worker behind the window's input guard; the rest follows once it has ended.
    operations::disconnect([] {
        myfunction::msgbox_showinfo(operations::texts::disconnected);
        myvariable::add_log(QStringLiteral("切断成功"));
        myvariable::set_androidstatus(false);
        myvariable::set_connecting_ip(std::nullopt);
        myvariable::set_connecting_serial({});
    });
}

void listdevices(std::function<void(const QList<adbcommands::Device> &)> show)
{
    if (!myvariable::get_state_button())
        return;
    operation::startworker(QStringLiteral("listdevices"), [show = std::move(show)] {
        const QList<adbcommands::Device> devices = operations::connection::listdevices();
        operations::connection::ongui([show, devices] { show(devices); });
    });
}

void choosedevice(const adbcommands::Device &device, const std::function<void(const QString &)> &choose)
{
    if (device.state == QLatin1String("device"))
        choose(device.serial);
    else
        operations::connection::explainnotready(device);
}

void wifiandroid(const QString &serial)
{
    if (!myvariable::get_state_button())
        return;
    if (serial.isEmpty()) {
        myfunction::msgbox_showwarning(operations::texts::choosefromlist);
        return;
    }
    operation::startworker(QStringLiteral("wifiandroid"), [serial] {
        NewConnection connection;
        operations::connection::switchtowifi(serial, connection);
    });
}

void qrpairandroid(const operations::qrpairing::Invitation &invitation, std::shared_ptr<std::atomic<bool>> stop,
                   std::function<void(const QString &)> status)
{
    if (!myvariable::get_state_button())
        return;
    operation::startworker(QStringLiteral("qrpairandroid"), [invitation, stop, status = std::move(status)] {
        NewConnection connection;
        operations::qrpairing::pair(invitation, *stop, connection, [status](const QString &text) {
            operations::connection::ongui([status, text] { status(text); });
        });
    });
}

void pairandroid(const QString &address, const QString &code, std::function<void(const QString &)> found)
{
    if (!myvariable::get_state_button() || !operations::connection::pairinginput(address, code))
        return;
    operation::startworker(QStringLiteral("pairandroid"), [address, code, found = std::move(found)] {
        NewConnection connection;
        if (const std::optional<QString> connectaddress =
                operations::connection::pairwithcode(address, code, connection))
            operations::connection::ongui([found, address = *connectaddress] { found(address); });
    });
}

} // namespace tarvex::connect

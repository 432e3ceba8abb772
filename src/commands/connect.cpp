#include "commands/connect.h"

#include "adbcommands/adbcommands.h"
#include "commands/handler.h"
#include "myfunction/msgbox.h"
#include "myvariable/myvariable.h"
#include "operations/OperationRunner.h"
#include "operations/texts.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QThread>

namespace tarvex::connect {

using operations::connection::Report;
using operations::connection::Step;
using Kind = operations::connection::Step::Kind;

namespace {

// Steps 3 and 4 of the connect worker, shared with reconnect and the connection helpers.
const Report connectreport{
    {{Kind::Error, QStringLiteral("{address}に接続できませんでした")},
     {Kind::Record, QStringLiteral("{address}に接続失敗")}},
    {{Kind::Info, operations::texts::connectedto},
     {Kind::Record, QStringLiteral("{address}に接続成功")},
     {Kind::Connected}},
};

// The new front-end's connection work: under the busy flag, into the shared state.
class NewFront : public operations::connection::Front
{
public:
    explicit NewFront(Shown shown = {}) : m_shown(std::move(shown)) {}
    bool busy() const override { return !myvariable::get_state_button(); }
    void hold() override { myvariable::set_state_button(false); }
    void giveback() override { myvariable::set_state_button(true); }
    const Report &report(bool) const override { return connectreport; }
    void connectedas(const QString &address, const QString &serial) override
    {
        myvariable::set_connecting_serial(serial);
        myvariable::set_androidstatus(true);
        myvariable::set_connecting_ip(address);
    }
    void record(const QString &entry) override { myvariable::add_log(entry); }
    void showaddress(const QString &address) override
    {
        if (m_shown)
            platform::ongui([shown = m_shown, address] { shown(address); });
    }

private:
    Shown m_shown;
};

std::shared_ptr<NewFront> front(Shown shown = {})
{
    return std::make_shared<NewFront>(std::move(shown));
}

bool addressgiven(const QString &address)
{
    if (!address.isEmpty())
        return true;
    myfunction::msgbox_showwarning(operations::texts::noaddress);
    return false;
}

void connectworker(const QString &address, bool reconnecting)
{
    platform::assertworker();
    NewFront here;
    operations::connection::report(address, operations::connection::connectto(address, here, reconnecting), here);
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
    handler::startworker(QStringLiteral("connect"), [address] { connect(address); });
}

void connect(const QString &address)
{
    connectworker(address, false);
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
    handler::startworker(QStringLiteral("reconnect"), [address] { reconnect(address); });
}

void reconnect(const QString &address)
{
    connectworker(address, true);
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

void listdevices(Stop stop, std::function<void(const QList<adbcommands::Device> &)> show)
{
    operations::connection::listdevices(front(), std::move(stop), std::move(show));
}

void wifiandroid(const QString &serial, Shown shown)
{
    operations::connection::wifi(front(std::move(shown)), serial);
}

void pairandroid(const QString &address, const QString &code, Stop stop, Shown shown)
{
    operations::connection::pairbycode(front(std::move(shown)), address, code, std::move(stop));
}

void qrpairandroid(const operations::qrpairing::Invitation &invitation, Stop stop,
                   std::function<void(const QString &)> status, Shown shown)
{
    operations::qrpairing::start(invitation, front(std::move(shown)), std::move(stop), std::move(status));
}

} // namespace tarvex::connect

#include "commands/connect.h"

#include "adbcommands/adbcommands.h"
#include "commands/operation.h"
#include "myfunction/msgbox.h"
#include "myvariable/myvariable.h"
#include "operations/OperationRunner.h"
#include "operations/texts.h"

#include <QCoreApplication>
#include <QThread>

namespace tarvex::connect {

using platform::ProcessRunner;

namespace {

// Steps 2 to 4 of the connect worker, shared with reconnect.
void testandreport(const QString &address)
{
    const bool listed = adbcommands::devicelisted(ProcessRunner::run(adbcommands::devices()).output, address);
    if (!listed) {
        myfunction::msgbox_showerror(address + QStringLiteral("に接続できませんでした"));
        myvariable::add_log(address + QStringLiteral("に接続失敗"));
        return;
    }
    myfunction::msgbox_showinfo(operations::texts::connectedto(address));
    myvariable::add_log(address + QStringLiteral("に接続成功"));
    myvariable::set_androidstatus(true);
    myvariable::set_connecting_ip(address);
}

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
    ProcessRunner::run(adbcommands::connect(address));
    testandreport(address);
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
    ProcessRunner::run(adbcommands::connect(address));
    testandreport(address);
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
    });
}

} // namespace tarvex::connect

#include "operations/connection.h"

#include "adbcommands/adbcommands.h"
#include "myfunction/devicecheck.h"
#include "myfunction/msgbox.h"
#include "operations/texts.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <thread>

namespace tarvex::operations::connection {

using adbcommands::Device;
using platform::ProcessRunner;

namespace {

void assertworker()
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
}

QString withaddress(QString text, const QString &address)
{
    return text.replace(QStringLiteral("{address}"), address);
}

// The device as "adb devices -l" lists it now; none when it is not listed.
std::optional<Device> listed(const QString &serial)
{
    for (const Device &device : listdevices())
        if (device.serial == serial)
            return device;
    return std::nullopt;
}

// The first step of the switch: the device must be listed and ready. Otherwise its box.
bool readyforwifi(const QString &serial)
{
    const std::optional<Device> device = listed(serial);
    if (!device) {
        myfunction::msgbox_showwarning(texts::choosefromlist);
        return false;
    }
    if (device->state != QLatin1String("device")) {
        explainnotready(*device);
        return false;
    }
    return true;
}

} // namespace

std::optional<QString> testconnection(const QString &address)
{
    assertworker();
    return adbcommands::readyserial(ProcessRunner::run(adbcommands::devices()).output, address);
}

std::optional<QString> connectto(const QString &address)
{
    assertworker();
    ProcessRunner::run(adbcommands::connect(address)); // not judged: the connection test decides
    return testconnection(address);
}

QList<Device> listdevices()
{
    assertworker();
    return adbcommands::listeddevices(ProcessRunner::run(adbcommands::deviceslist()).output);
}

QString devicetext(const Device &device)
{
    QString text = device.serial;
    if (!device.model.isEmpty())
        text += QLatin1Char(' ') + device.model;
    if (device.state == QLatin1String("unauthorized"))
        text += QStringLiteral(" (") + texts::unauthorized + QLatin1Char(')');
    else if (device.state == QLatin1String("offline"))
        text += QStringLiteral(" (") + texts::offline + QLatin1Char(')');
    else if (device.state == QLatin1String("no permissions"))
        text += QStringLiteral(" (") + texts::nopermissions + QLatin1Char(')');
    else if (device.state != QLatin1String("device"))
        text += QStringLiteral(" (") + device.state + QLatin1Char(')');
    return text;
}

void explainnotready(const Device &device)
{
    if (device.state == QLatin1String("unauthorized"))
        myfunction::msgbox_showwarning(texts::unauthorizedhelp);
    else if (device.state == QLatin1String("offline"))
        myfunction::msgbox_showwarning(texts::offlinehelp);
    else if (device.state == QLatin1String("no permissions"))
        myfunction::msgbox_showwarning(texts::nopermissionshelp);
    else
        myfunction::msgbox_showwarning(QString(texts::notreadyhelp).replace(QStringLiteral("{state}"), device.state));
}

void switchtowifi(const QString &serial, Connection &connection, std::chrono::milliseconds patience)
{
    assertworker();
    if (!readyforwifi(serial))
        return;
    const QString ip =
        adbcommands::wifiaddress(ProcessRunner::run(adbcommands::ondevice(adbcommands::iproute(), serial)).output);
    if (ip.isEmpty()) {
        myfunction::msgbox_showerror(texts::nowifi);
        connection.record(texts::nowifilog);
        return;
    }
    if (!ProcessRunner::run(adbcommands::ondevice(adbcommands::tcpip(), serial)).ok()) {
        myfunction::msgbox_showerror(texts::tcpipfailed);
        connection.record(texts::tcpipfailedlog);
        return;
    }
    const QString address = ip + QLatin1Char(':') + QString::number(adbcommands::wifiport);
    const std::atomic<bool> never{false};
    const QDeadlineTimer deadline(patience);
    std::optional<QString> ready = connectto(address);
    while (!ready && !deadline.hasExpired() && pause(std::chrono::seconds(1), never))
        ready = connectto(address);
    connection.connected(address, ready);
}

bool pairinginput(const QString &address, const QString &code)
{
    if (address.isEmpty()) {
        myfunction::msgbox_showwarning(texts::noaddress);
        return false;
    }
    if (code.size() != 6 || !std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        myfunction::msgbox_showwarning(texts::badcode);
        return false;
    }
    return true;
}

std::optional<QString> pairwithcode(const QString &address, const QString &code, Connection &connection)
{
    assertworker();
    const adbcommands::Pairing pairing = adbcommands::pairing(ProcessRunner::run(adbcommands::pair(address, code)));
    if (pairing.result != adbcommands::Pairing::Result::Paired) {
        const bool unsupported = pairing.result == adbcommands::Pairing::Result::Unsupported;
        myfunction::msgbox_showerror(unsupported ? texts::pairunsupported
                                                 : texts::pairfailed + QLatin1Char('\n') + pairing.reason);
        connection.record(withaddress(texts::pairfailedlog, address));
        if (unsupported)
            myfunction::opendownloadpage();
        return std::nullopt;
    }
    myfunction::msgbox_showinfo(texts::paired);
    connection.record(withaddress(texts::pairedlog, address));
    const auto services = adbcommands::mdnsservices(ProcessRunner::run(adbcommands::mdnsservices()).output);
    const adbcommands::MdnsService service =
        adbcommands::findservice(services, adbcommands::connectservice, {}, adbcommands::hostof(address));
    if (service.name.isEmpty())
        return std::nullopt;
    return service.address();
}

void ongui(std::function<void()> step)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [step = std::move(step)] {
            if (!platform::dialogs().closing())
                step();
        },
        Qt::QueuedConnection);
}

bool pause(std::chrono::milliseconds duration, const std::atomic<bool> &stop)
{
    const QDeadlineTimer deadline(duration);
    while (!deadline.hasExpired()) {
        if (stop.load() || platform::dialogs().closing())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return !stop.load() && !platform::dialogs().closing();
}

} // namespace tarvex::operations::connection

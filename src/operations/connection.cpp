/*
 * Connects phones over the network, by address, by pairing code or by switching a listed device
 * over to Wi-Fi, and lists the devices to choose from. The front-end's calls test their input and
 * go through runhelper(), which holds the Front while a worker runs the adb commands and gives it
 * back afterwards. A connection is made in two halves: connectto() runs the commands and returns
 * an Attempt, then report() plays the Front's own steps for its success or failure. A stop flag
 * travels along, and once it is set or the program is closing, work ends without reporting a
 * result.
 */
#include "operations/connection.h"

#include "adbcommands/adbcommands.h"
#include "myfunction/devicecheck.h"
#include "myfunction/keptsettings.h"
#include "myfunction/msgbox.h"
#include "operations/failurereasons.h"
#include "operations/texts.h"
#include "platform/Dialogs.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <thread>

namespace tarvex::operations::connection {

using adbcommands::Device;
using platform::assertworker;
using platform::ongui;
using platform::ProcessRunner;

namespace {

// The closing program counts as a stop as well, so work given never() still ends at exit.
bool going(const std::atomic<bool> &stop)
{
    return !stop.load() && !platform::dialogs().closing();
}

// Carries out one step of a Report. The clash with another adb server is added to the boxes alone;
// status and history get the plain text.
void perform(const Step &step, const QString &address, const Attempt &attempt, Front &front)
{
    const QString serial = attempt.serial.value_or(QString());
    const QString text = texts::withaddress(step.text, address);
    switch (step.kind) {
    case Step::Kind::Status:
        front.status(text);
        return;
    case Step::Kind::Error:
        myfunction::msgbox_showerror(withclash(text, attempt.clash));
        return;
    case Step::Kind::Info:
        myfunction::msgbox_showinfo(withclash(text, attempt.clash));
        return;
    case Step::Kind::Record:
        front.record(text);
        return;
    case Step::Kind::Connected:
        front.connectedas(address, serial);
        myfunction::keepaddress(address); // offered again by the address entries
        return;
    }
}

QList<Device> listed(const std::atomic<bool> &stop)
{
    assertworker();
    // The exit is not judged: the devices are whatever can be read from the output, and a failed
    // run with none gives an empty list.
    return adbcommands::listeddevices(ProcessRunner::run(adbcommands::deviceslist(), stop).output);
}

// The first step of the switch: the device must be listed and ready. Otherwise its box.
bool readyforwifi(const QString &serial)
{
    // Asked anew, because the device may have been unplugged or changed its state since the list
    // was shown.
    const QList<Device> devices = listed(never());
    const auto device =
        std::find_if(devices.begin(), devices.end(), [&](const Device &each) { return each.serial == serial; });
    if (device == devices.end()) {
        myfunction::msgbox_showwarning(texts::choosefromlist);
        return false;
    }
    if (device->state != QLatin1String("device")) {
        explainnotready(*device);
        return false;
    }
    return true;
}

// A failed step of the switch: its box and history entry.
void wififailed(Front &front, const QString &box, const QString &entry)
{
    myfunction::msgbox_showerror(box);
    front.record(entry);
}

} // namespace

// Shared, because the worker and a call queued for the GUI thread may outlast the one who asked.
Stop newstop()
{
    return std::make_shared<std::atomic<bool>>(false);
}

// For work that has no stop of its own. The static lives as long as the program, so the reference
// may be handed to any worker.
const std::atomic<bool> &never()
{
    static const std::atomic<bool> none{false};
    return none;
}

// Nothing means either not ready or stopped; a caller that must tell them apart asks going()
// afterwards.
std::optional<QString> testconnection(const QString &address, const std::atomic<bool> &stop)
{
    assertworker();
    const platform::CommandResult listed = ProcessRunner::run(adbcommands::devices(), stop);
    if (!going(stop))
        return std::nullopt;
    return adbcommands::readyserial(listed.output, address);
}

Attempt connectto(const QString &address, Front &front, bool reconnecting, const std::atomic<bool> &stop)
{
    assertworker();
    Attempt attempt;
    // Marks the time of the connecting commands only; it is lowered again before the connection
    // test.
    front.commanding(true);
    // Neither is judged: the connection test decides. Whichever adb command meets another program's server first
    // reports the clash.
    if (reconnecting)
        attempt.clash = clashin(ProcessRunner::run(adbcommands::disconnect(), stop));
    const std::optional<adbcommands::ServerClash> connecting =
        clashin(ProcessRunner::run(adbcommands::connect(address), stop));
    // The earlier clash wins: when the disconnect has met the other server, the connect after it
    // may find none.
    if (!attempt.clash)
        attempt.clash = connecting;
    front.commanding(false);
    attempt.serial = testconnection(address, stop);
    return attempt;
}

// Which steps run, and in what order, is the Front's choice; this picks the list by whether a
// serial was found.
bool report(const QString &address, const Attempt &attempt, Front &front, bool reconnecting)
{
    const Report &steps = front.report(reconnecting);
    for (const Step &step : attempt.serial ? steps.succeeded : steps.failed)
        perform(step, address, attempt, front);
    return attempt.serial.has_value();
}

bool runhelper(const QString &name, std::shared_ptr<Front> front, std::function<void(Front &)> work)
{
    if (front->busy())
        return false;
    // Held on the calling thread before the worker starts, so a second press finds the Front busy
    // at once instead of starting a second worker.
    front->hold();
    // The lambda owns the Front and the work, so both outlive the caller. The Front is given back
    // after the work has returned, its boxes included.
    platform::workers().start(name, [front = std::move(front), work = std::move(work)] {
        work(*front);
        front->giveback();
    });
    return true;
}

void connecthere(const QString &address, Front &front, const std::atomic<bool> &stop,
                 std::chrono::milliseconds patience)
{
    front.status(texts::connecting);
    const QDeadlineTimer deadline(patience);
    Attempt attempt = connectto(address, front, false, stop);
    // The first try is made even with no patience at all. The deadline is looked at between tries,
    // one second apart, so it does not cut a running try short and the whole may take longer than
    // patience.
    while (!attempt.serial && going(stop) && !deadline.hasExpired() && pause(std::chrono::seconds(1), stop)) {
        const std::optional<adbcommands::ServerClash> clash = attempt.clash;
        attempt = connectto(address, front, false, stop);
        if (!attempt.clash)
            attempt.clash = clash; // the first try ended the other server: still said
    }
    // After a stop there is neither box nor history entry, but the status below still returns to
    // idle.
    if (going(stop) && report(address, attempt, front))
        front.showaddress(address);
    front.status(texts::idle);
}

void listdevices(std::shared_ptr<Front> front, Stop stop, std::function<void(const QList<Device> &)> show)
{
    runhelper(QStringLiteral("listdevices"), std::move(front), [stop, show = std::move(show)](Front &) {
        const QList<Device> devices = listed(*stop);
        // The flag is tested here and again on the GUI thread, since it may be set while the call
        // waits in the queue; show must not reach a window that has given up on the list.
        if (going(*stop))
            ongui([stop, show, devices] {
                if (!stop->load())
                    show(devices);
            });
    });
}

// Serial "1234" with model "Phone" in state "recovery" gives "1234 Phone (recovery)". A ready
// device gets no mark, and a state without a text of its own is shown in adb's word.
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

bool choose(const Device &device)
{
    if (device.state == QLatin1String("device"))
        return true;
    explainnotready(device);
    return false;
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

void wifi(std::shared_ptr<Front> front, const QString &serial, std::chrono::milliseconds patience)
{
    // Tested before the serial, so that a press during other work stays silent instead of drawing
    // a warning.
    if (front->busy())
        return;
    if (serial.isEmpty()) {
        myfunction::msgbox_showwarning(texts::choosefromlist);
        return;
    }
    runhelper(QStringLiteral("wifiandroid"), std::move(front),
              [serial, patience](Front &held) { switchtowifi(serial, held, patience); });
}

// The address is read first because "adb tcpip" restarts the daemon on the phone, which breaks the
// current connection for a moment. A phone without a Wi-Fi address is thus refused before its mode
// is changed.
void switchtowifi(const QString &serial, Front &front, std::chrono::milliseconds patience)
{
    assertworker();
    if (!readyforwifi(serial))
        return;
    const QString ip =
        adbcommands::wifiaddress(ProcessRunner::run(adbcommands::ondevice(adbcommands::iproute(), serial)).output);
    if (ip.isEmpty())
        return wififailed(front, texts::nowifi, texts::nowifilog);
    if (!ProcessRunner::run(adbcommands::ondevice(adbcommands::tcpip(), serial)).ok())
        return wififailed(front, texts::tcpipfailed, texts::tcpipfailedlog);
    // The restarted daemon may not accept connections at once, which is why connecthere() retries
    // within patience.
    connecthere(ip + QLatin1Char(':') + QString::number(adbcommands::wifiport), front, never(), patience);
}

void pairbycode(std::shared_ptr<Front> front, const QString &address, const QString &code, Stop stop)
{
    if (front->busy() || !pairinginput(address, code))
        return;
    runhelper(QStringLiteral("pairandroid"), std::move(front), [address, code, stop](Front &held) {
        // Pairing does not connect. The address found is only shown in the Front, for a connection
        // to be made from there.
        if (const std::optional<QString> found = pairwithcode(address, code, held, *stop))
            held.showaddress(*found);
    });
}

bool pairinginput(const QString &address, const QString &code)
{
    if (address.isEmpty()) {
        myfunction::msgbox_showwarning(texts::noaddress);
        return false;
    }
    // Exactly six ASCII digits. QChar::isDigit() would also take digits of other scripts, which
    // this comparison refuses.
    if (code.size() != 6 || !std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        myfunction::msgbox_showwarning(texts::badcode);
        return false;
    }
    return true;
}

std::optional<QString> pairwithcode(const QString &address, const QString &code, Front &front,
                                    const std::atomic<bool> &stop)
{
    assertworker();
    const platform::CommandResult result = ProcessRunner::run(adbcommands::pair(address, code), stop);
    if (!going(stop))
        return std::nullopt;
    const adbcommands::Pairing pairing = adbcommands::pairing(result);
    if (pairing.result != adbcommands::Pairing::Result::Paired) {
        // When pairing is unsupported, the download page follows the box and the entry; any other
        // failure shows the reason read from adb's answer.
        const bool unsupported = pairing.result == adbcommands::Pairing::Result::Unsupported;
        myfunction::msgbox_showerror(unsupported ? texts::pairunsupported
                                                 : texts::pairfailed + QLatin1Char('\n') + pairing.reason);
        front.record(texts::withaddress(texts::pairfailedlog, address));
        if (unsupported)
            myfunction::opendownloadpage();
        return std::nullopt;
    }
    myfunction::msgbox_showinfo(texts::paired);
    front.record(texts::withaddress(texts::pairedlog, address));
    // The phone takes connections on another port than the one it pairs on, so the address given
    // here cannot be reused: the connect service of the same host is looked up instead.
    const platform::CommandResult services = ProcessRunner::run(adbcommands::mdnsservices(), stop);
    const adbcommands::MdnsService service = adbcommands::findservice(
        adbcommands::listedservices(services.output), adbcommands::connectservice, {}, adbcommands::hostof(address));
    // Finding no service does not undo the pairing, which has already been reported; there is
    // merely no address to offer.
    if (service.name.isEmpty() || !going(stop))
        return std::nullopt;
    return service.address();
}

// Sleeps in slices of 20 ms so that a stop is noticed soon, not after the full duration. False
// means stopped; a duration of zero just gives going().
bool pause(std::chrono::milliseconds duration, const std::atomic<bool> &stop)
{
    const QDeadlineTimer deadline(duration);
    while (!deadline.hasExpired()) {
        if (!going(stop))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return going(stop);
}

} // namespace tarvex::operations::connection

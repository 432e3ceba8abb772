/*
 * Pairs a phone that scans a QR code and leads it on to a connect. pair() goes through its stages
 * in a fixed order on a worker: check adb's mDNS, wait for the phone's pairing service under the
 * invited name, pair with the password, wait for the connect service at the same host, connect.
 * The stop and the program's closing are tested between stages, because the result of an ended
 * command could pass for a failure and bring up a box. start() wraps pair() for the GUI thread.
 */
#include "operations/qrpairing.h"

#include "adbcommands/adbcommands.h"
#include "myfunction/devicecheck.h"
#include "myfunction/msgbox.h"
#include "operations/texts.h"
#include "platform/Dialogs.h"
#include "platform/Workers.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <optional>

namespace tarvex::operations::qrpairing {

using adbcommands::MdnsService;
using platform::ProcessRunner;

namespace {

QString randomtext(int length, const QString &alphabet)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    return text;
}

// Neither left by the user nor ended with the program.
bool going(const std::atomic<bool> &stop)
{
    return !stop.load() && !platform::dialogs().closing();
}

// adb 29 knows neither "mdns" nor "pair": the pairing panel's error box, then the download page.
void unsupported()
{
    myfunction::msgbox_showerror(texts::pairunsupported);
    myfunction::opendownloadpage();
}

// Whether adb can look for phones over mDNS; otherwise after its box.
bool mdnsready(const std::atomic<bool> &stop)
{
    const platform::CommandResult check = ProcessRunner::run(adbcommands::mdnscheck(), stop);
    if (!going(stop))
        return false;
    // Tested first, so that an adb without the command leads to the download page and not just to
    // the mDNS box.
    if (adbcommands::unknowncommand(check)) {
        unsupported();
        return false;
    }
    if (!adbcommands::mdnsavailable(check)) {
        myfunction::msgbox_showerror(texts::nomdns);
        return false;
    }
    return true;
}

// Asks adb's mDNS about once a second until `found` picks a service, `patience` has passed or the wait is
// stopped (none).
std::optional<MdnsService> waitfor(const std::function<MdnsService(const QList<MdnsService> &)> &found,
                                   std::chrono::milliseconds patience, const std::atomic<bool> &stop)
{
    // The query comes before the deadline test, so even a patience of zero asks once; pause() also
    // ends the loop on a stop.
    const QDeadlineTimer deadline(patience);
    do {
        const platform::CommandResult listed = ProcessRunner::run(adbcommands::mdnsservices(), stop);
        const MdnsService service = found(adbcommands::listedservices(listed.output));
        if (!service.name.isEmpty())
            return service;
    } while (!deadline.hasExpired() && connection::pause(std::chrono::seconds(1), stop));
    return std::nullopt;
}

} // namespace

QString Invitation::text() const
{
    // No escaping is needed: neither the prefix nor the letters of invite() hold any of the
    // format's separators.
    return QStringLiteral("WIFI:T:ADB;S:") + name + QStringLiteral(";P:") + password + QStringLiteral(";;");
}

Invitation invite()
{
    // 56 characters, without the easily confused l, o, I, O, 0 and 1; the password's 12 draws give
    // about 69 bits.
    const QString letters = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    return {QStringLiteral("tarvex-") + randomtext(10, letters), randomtext(12, letters)};
}

void pair(const Invitation &invitation, const std::atomic<bool> &stop, connection::Front &front,
          const std::function<void(const QString &)> &status, Patience patience)
{
    if (!mdnsready(stop))
        return;
    status(texts::qrwaiting);
    const std::optional<MdnsService> phone = waitfor(
        [&](const QList<MdnsService> &services) {
            return adbcommands::findservice(services, adbcommands::pairingservice, invitation.name);
        },
        patience.scan, stop);
    // None means either a timeout or a stop; only the timeout gets a box.
    if (!phone) {
        if (going(stop))
            myfunction::msgbox_showerror(texts::qrtimeout);
        return;
    }
    status(texts::qrpairing);
    const QString address = phone->address();
    const auto paired = adbcommands::pairing(ProcessRunner::run(adbcommands::pair(address, invitation.password), stop));
    if (!going(stop))
        return;
    if (paired.result != adbcommands::Pairing::Result::Paired) {
        myfunction::msgbox_showerror(texts::pairfailed + QLatin1Char('\n') + paired.reason);
        front.record(texts::withaddress(texts::pairfailedlog, address));
        return;
    }
    // Recorded before the search for the connect service, as the pairing stands even if that
    // search finds nothing.
    front.record(texts::withaddress(texts::pairedlog, address));
    status(texts::qrlooking);
    const std::optional<MdnsService> target = waitfor(
        [&](const QList<MdnsService> &services) {
            // The invited name belongs to the pairing service, so the phone is found again by its
            // host and the name stays empty.
            return adbcommands::findservice(services, adbcommands::connectservice, {}, phone->host);
        },
        patience.connect, stop);
    if (!target) {
        if (going(stop))
            myfunction::msgbox_showinfo(texts::paired);
        return;
    }
    // A stop can arrive in the same round that found the service.
    if (!going(stop))
        return;
    status(texts::connecting);
    connection::connecthere(target->address(), front, stop);
}

bool start(const Invitation &invitation, std::shared_ptr<connection::Front> front, connection::Stop stop,
           std::function<void(const QString &)> status)
{
    // The worker keeps its own share of the stop, so the flag outlives the window that made it.
    return connection::runhelper(QStringLiteral("qrpairandroid"), std::move(front),
                                 [invitation, stop, status = std::move(status)](connection::Front &held) {
                                     pair(invitation, *stop, held, [stop, status](const QString &text) {
                                         platform::ongui([stop, status, text] {
                                             // Tested again on the GUI thread, because the stop
                                             // may come while this text is still queued.
                                             if (!stop->load())
                                                 status(text);
                                         });
                                     });
                                 });
}

} // namespace tarvex::operations::qrpairing

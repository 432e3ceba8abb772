#pragma once

#include "platform/ProcessRunner.h"

#include <QList>
#include <QString>

// Moving a device from USB to Wi-Fi, and pairing over Wi-Fi (Android 11 and later): the command lines and
// readers of their output.
namespace tarvex::adbcommands {

using platform::Command;
using platform::CommandResult;

// The port a device listens on once switched to Wi-Fi.
inline constexpr int wifiport = 5555;

// "adb shell ip route": the device's routes (for one device: see ondevice()).
Command iproute();
// "adb tcpip 5555": the device's adb daemon restarts listening on the network.
Command tcpip();
// "adb pair ADDRESS CODE", each one argument as given; adb's complaints are part of the output.
Command pair(const QString &address, const QString &code);
// "adb mdns check" and "adb mdns services"; adb's complaints are part of the output.
Command mdnscheck();
Command mdnsservices();

// The device's address on its Wi-Fi: the "src" of a route through wlan0, else through another wlanN (wlan1, ...).
// Empty when it has none.
QString wifiaddress(const QString &routeOutput);

// An adb too old for a command says "unknown command" (adb 29 has neither pair nor mdns).
bool unknowncommand(const CommandResult &result);

// How "adb pair" ended. Failed carries adb's own words.
struct Pairing
{
    enum class Result { Paired, Unsupported, Failed };
    Result result;
    QString reason;
};
Pairing pairing(const CommandResult &result);

// Whether "adb mdns check" found adb's mDNS discovery working.
bool mdnsavailable(const CommandResult &result);

// One line of "adb mdns services": "NAME<TAB>_adb-tls-pairing._tcp<TAB>HOST:PORT" (some adb versions end the
// type with a dot; it is dropped).
struct MdnsService
{
    QString name;
    QString type;
    QString host;
    QString port;
    QString address() const;
    bool operator==(const MdnsService &) const = default;
};
inline const QString pairingservice = QStringLiteral("_adb-tls-pairing._tcp");
inline const QString connectservice = QStringLiteral("_adb-tls-connect._tcp");

// The services "adb mdns services" lists.
QList<MdnsService> listedservices(const QString &output);
// The first service of that type: named `name`, or (with no name given) at `host`; none: an empty name.
MdnsService findservice(const QList<MdnsService> &services, const QString &type, const QString &name,
                        const QString &host = {});
// The host part of "HOST:PORT" ("[v6]:port" gives v6).
QString hostof(const QString &address);

} // namespace tarvex::adbcommands

#pragma once

#include "adbcommands/devices.h"

#include <QList>
#include <QString>

#include <functional>

// Connect, reconnect and disconnect a device over the network by its address (the connect panel), and the
// helpers that bring a phone there without a terminal: the device list, the switch to Wi-Fi and pairing.
namespace tarvex::connect {

void connectandroid(const QString &address);
void connect(const QString &address);
void reconnectandroid(const QString &address);
void reconnect(const QString &address);
void disconnectandroid();

// "adb devices -l" on a worker under the busy flag, then `show` on the GUI thread with what it listed. Busy:
// nothing happens.
void listdevices(std::function<void(const QList<adbcommands::Device> &)> show);
// A press on a device of the list: a ready device's serial goes to `choose`; any other gets its box.
void choosedevice(const adbcommands::Device &device, const std::function<void(const QString &)> &choose);
// The switch to Wi-Fi of the device named in the address entry, on a worker under the busy flag.
void wifiandroid(const QString &serial);
// Pairing by code on a worker under the busy flag; when adb then finds the phone's connect address, `found`
// gets it on the GUI thread.
void pairandroid(const QString &address, const QString &code, std::function<void(const QString &)> found);

} // namespace tarvex::connect

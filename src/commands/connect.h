#pragma once

#include "adbcommands/devices.h"
#include "operations/qrpairing.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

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

// Pairing by QR code on a worker under the busy flag, until it has connected, failed, or `stop` turns true;
// `status` gets the text of each step on the GUI thread.
void qrpairandroid(const operations::qrpairing::Invitation &invitation, std::shared_ptr<std::atomic<bool>> stop,
                   std::function<void(const QString &)> status);

} // namespace tarvex::connect

#pragma once

#include "adbcommands/devices.h"
#include "operations/connection.h"
#include "operations/qrpairing.h"

#include <QList>
#include <QString>

#include <functional>

// Connect, reconnect and disconnect a device over the network by its address (the connect panel), and the
// helpers that bring a phone there without a terminal: the device list, the switch to Wi-Fi and pairing. The
// helpers run on a worker under the busy flag; `shown` gets, on the GUI thread, the address the connect panel's
// entry is to show (the one a helper connected to, or found).
namespace tarvex::connect {

using operations::connection::Stop;
using Shown = std::function<void(const QString &)>;

void connectandroid(const QString &address);
void connect(const QString &address);
void reconnectandroid(const QString &address);
void reconnect(const QString &address);
void disconnectandroid();

// "adb devices -l"; unless stopped, `show` gets what it listed on the GUI thread. Busy: nothing happens.
void listdevices(Stop stop, std::function<void(const QList<adbcommands::Device> &)> show);
// The switch to Wi-Fi of the device named in the address entry.
void wifiandroid(const QString &serial, Shown shown);
// Pairing by code; when adb then finds the phone's connect address, it is shown.
void pairandroid(const QString &address, const QString &code, Stop stop, Shown shown);
// Pairing by QR code, until it has connected, failed, or `stop` turns true; `status` gets the text of each step
// on the GUI thread.
void qrpairandroid(const operations::qrpairing::Invitation &invitation, Stop stop,
                   std::function<void(const QString &)> status, Shown shown);

} // namespace tarvex::connect

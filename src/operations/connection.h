#pragma once

#include "adbcommands/devices.h"

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

// The connection helpers of both front-ends: the device list, the switch from USB to Wi-Fi, pairing by code,
// and the connect step they share with the connect operations. The steps marked "worker" run a command and
// wait; the front-ends start them on a worker under their own guard.
namespace tarvex::operations::connection {

// What a front-end does at the end of a connection that a helper made, exactly as at the end of its own
// connect, and how it records the helpers' steps.
class Connection
{
public:
    virtual ~Connection() = default;
    // Worker: the outcome of a connect to `address`: its box and history entry, then its state. `serial` is the
    // one the connection test found the device ready under; none: not connected.
    virtual void connected(const QString &address, const std::optional<QString> &serial) = 0;
    // Worker: one history entry.
    virtual void record(const QString &entry) = 0;
};

// Worker: the connection test: "adb devices", and the serial under which it lists the device at the address
// ready; none when it does not.
std::optional<QString> testconnection(const QString &address);
// Worker: "adb connect ADDRESS" (not judged), then the connection test.
std::optional<QString> connectto(const QString &address);

// Worker: "adb devices -l".
QList<adbcommands::Device> listdevices();
// A device's line in the list: serial and model, and for a device that is not ready its state in Japanese.
QString devicetext(const adbcommands::Device &device);
// Shows what to do on the phone or the computer for a device that is not ready (any thread).
void explainnotready(const adbcommands::Device &device);

// Worker: the switch of the device `serial` (the address entry's text, non-empty) to Wi-Fi: its Wi-Fi address,
// "adb tcpip 5555", then a connect to ADDRESS:5555, tried again for up to `patience` while the phone restarts
// its listener. Each failing step shows its box and records its entry; the end is connection.connected().
void switchtowifi(const QString &serial, Connection &connection,
                  std::chrono::milliseconds patience = std::chrono::seconds(10));

// Handler: whether the pairing input can be used; otherwise after its warning.
bool pairinginput(const QString &address, const QString &code);
// Worker: "adb pair ADDRESS CODE". Paired: its box, and the address to connect to when adb's mDNS lists the
// phone's connect service at the same host (else none). Not paired: its error box (and for an adb without
// pairing, the download page).
std::optional<QString> pairwithcode(const QString &address, const QString &code, Connection &connection);

// From a worker: runs `step` on the GUI thread, after what the worker asked of it before; left out once the
// program is closing.
void ongui(std::function<void()> step);

// Worker: sleeps up to `duration`; false as soon as `stop` turns true or the program is closing.
bool pause(std::chrono::milliseconds duration, const std::atomic<bool> &stop);

} // namespace tarvex::operations::connection

#pragma once

#include "platform/ProcessRunner.h"

#include <QList>
#include <QString>

#include <optional>

// Which devices adb knows, and which one a command is for.
namespace tarvex::adbcommands {

using platform::Command;

// "adb devices -l": one line a device, with its model where adb knows it.
Command deviceslist();

// The command for one device: "-s SERIAL" right after adb's name. A command of another program, and an empty
// serial, are left as they are.
Command ondevice(Command command, const QString &serial);

// One line of "adb devices" or "adb devices -l". The state is adb's word ("device", "unauthorized",
// "offline", "no permissions", ...); model is empty where the line has none.
struct Device
{
    QString serial;
    QString state;
    QString model;
    bool operator==(const Device &) const = default;
};

// The devices below the header line "List of devices attached", in adb's order; lines of adb's own messages
// ("* daemon started successfully") are left out.
QList<Device> listeddevices(const QString &devicesOutput);

// The connection test on the output of "adb devices": the serial under which the device at the typed address
// is listed in state "device": the address as typed, or, when it names no port, the address on adb's default
// port 5555. None when it is not listed ready (any other device, or the address in another state).
std::optional<QString> readyserial(const QString &devicesOutput, const QString &address);
bool devicelisted(const QString &devicesOutput, const QString &address);

} // namespace tarvex::adbcommands

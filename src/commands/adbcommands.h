#pragma once

#include "platform/ProcessRunner.h"

// Pure builders of every adb and fastboot command line the program runs, and the readers of their output.
// Both front-ends run exactly these.
namespace tarvex::adbcommands {

using platform::Command;

Command connect(const QString &address);
Command devices();
Command disconnect();

// The connection test on the output of "adb devices": true when the list's header line
// "List of devices attached" is followed by at least one device line ("serial<TAB>state").
bool devicelisted(const QString &devicesOutput);

// Quotes a value for the device's shell: single quotes, an embedded ' written as '\''.
QString shellQuote(const QString &value);

} // namespace tarvex::adbcommands

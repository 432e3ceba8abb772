#pragma once

#include "platform/ProcessRunner.h"

#include <QString>

#include <functional>

// The operation protocol of the new front-end's device operations: a handler on the GUI thread tests the
// busy flag and the connection, then clears the busy flag and starts its worker; the worker runs its
// command, shows its result box, adds its history entry once the box is dismissed, and releases the flag.
namespace tarvex::operation {

// What a worker reports. An empty successBox means a success shows no box (history only).
// failureIsInfo: the failure is told in an information box instead of an error box.
struct Texts
{
    QString successBox;
    QString successLog;
    QString failureBox;
    QString failureLog;
    bool failureIsInfo = false;
};

// Handler steps 1 and 2: false when the press must stop (busy: silently; not connected: after the warning).
bool handlerready();

// Handler step 4: clears the busy flag and starts the worker on a new thread; the flag is set back to true
// after the worker's last step, on every path.
void startworker(const QString &name, std::function<void()> worker);

// Worker steps 2 and 3: the box of the outcome, then, once it is dismissed, its history entry.
void report(bool ok, const Texts &texts);

// Runs the command and reports it by its exit status; gives the outcome.
bool runandreport(const platform::Command &command, const Texts &texts);

} // namespace tarvex::operation

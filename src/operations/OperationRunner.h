#pragma once

#include "operations/table.h"
#include "operations/transfer.h"

#include <QString>

#include <functional>
#include <optional>

// The one runner of the device operations of both front-ends. A worker does, in this order, on the success
// path and the failure path alike: the command to completion, its verdict (the command's own), the box of the
// outcome (the worker waits until it is dismissed), the history entry, and the release of the front-end's
// guard. What the two front-ends do differently at those steps, each supplies as a Reporter.
namespace tarvex::operations {

class Reporter
{
public:
    virtual ~Reporter() = default;
    // The serial of the connected device, which every adb command names; empty: none (an adb command is refused).
    virtual QString serial() const = 0;
    // The command has ended; nothing has been shown yet.
    virtual void ended(const Operation &) {}
    // The outcome's history entry (the operation's success or failure, or a stop's).
    virtual void record(const Operation &operation, const Outcome &outcome) = 0;
    // Whether the entry comes before the box.
    virtual bool recordsfirst(const Operation &, bool) const { return false; }
    // The worker's last step, on every path (refusals of a fastboot operation's own steps included).
    virtual void release(const Operation &operation) = 0;
    // A cancelled file dialog, after its warning.
    virtual void nofile(const Operation &) {}
    // From the worker, never waiting: a long command's progress, from its first second on, about twice a second;
    // progressended() follows before its box. They go to the display of the front-end's window.
    virtual void progress(const Progress &progress) { postprogress(progress); }
    virtual void progressended(const std::shared_ptr<Transfer> &transfer) { postprogressend(transfer); }
};

// The worker: runs the operation's command on `value` (a path, a package name, or nothing) and reports it. An install
// of an app bundle runs the bundle's steps; a long command shows its progress and may be stopped (its box and entry
// then say so). An adb operation with no serial to name is refused ("not connected") and released, never run.
// Gives whether it succeeded.
bool work(const Operation &operation, const QString &value, Reporter &reporter);

// The retry/cancel question of the operation, when it has one: whether the user agreed (always, without one).
bool agreed(const Operation &operation);

// The handler's asking steps after its own tests, in this order: the package name (refused when empty), the
// retry/cancel question, the file-open dialog. Gives the worker's value, or nothing when a step refused (after
// its warning; a refused question ends silently).
std::optional<QString> ask(const Operation &operation, Reporter &reporter, const QString &packagename = {});

// The steps of a fastboot operation after its press, on a worker: the bootloader-mode test (its error box when
// no device is there), the asking steps, then work(). Released on every path.
void fastboot(const Operation &operation, Reporter &reporter);

// Starts `body` on a new thread named for the operation's worker; never waits for it.
void start(const Operation &operation, std::function<void()> body);

// A step that the layout runs on the GUI thread but that waits for a child (a presence test of adb or fastboot,
// the bootloader-mode test): raises the input guard, runs `check` on a worker named `name`, then, back on the
// GUI thread, lowers the guard and goes on with `next` and the check's result. Once the program is closing,
// `next` is left out.
void guarded(const QString &name, std::function<bool()> check, std::function<void(bool)> next);

// 切断 of both front-ends: "adb disconnect" (not judged) through guarded(); then `next`, back on the GUI thread.
void disconnect(std::function<void()> next);

// The exit's "adb disconnect": on a worker behind the input guard like disconnect(), but the rest of the exit,
// `next`, always follows: once the command has ended or, when it outlives the grace that the exit gives any
// running command (Workers::grace()), once it has been ended. That end reaches every command running then.
void disconnectatexit(std::function<void()> next);

// Opening the fastboot panel or window: "fastboot --version" through guarded(); when fastboot cannot be run, its
// error box and then the download page, else `open`.
void openfastboot(std::function<void()> open);

} // namespace tarvex::operations

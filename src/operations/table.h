#pragma once

#include "adbcommands/failures.h"
#include "platform/Dialogs.h"
#include "platform/ProcessRunner.h"

#include <QString>

#include <optional>

// The device operations of both front-ends, one row each: what the handler asks for, the command the worker
// runs (which carries how its outcome is judged), and what each outcome shows and records. Where the classic
// front-end differs (history texts, its status line), the difference is a column of the row.
namespace tarvex::operations {

enum class Op {
    Install,
    Push,
    Nonmarket,
    Opensetting,
    Uninstall,
    Forceuninstall,
    Forcedisable,
    Enable,
    Restore,
    Shutdown,
    Reboot,
    Bootloader,
    Recovery,
    Backkey,
    Homekey,
    Applistkey,
    Powerkey,
    BootAndroid,
    RebootBootloader,
    Unlock,
    Flashrecovery,
};

enum class Box { None, Info, Error };

// How a long command's progress is followed: a push by the size of the phone's copy, an install by its time.
enum class Watch { None, Push, Install };

// What one outcome shows (a box, which the worker waits for) and records afterwards.
struct Outcome
{
    Box box = Box::None;
    QString text{};       // the box's text
    QString log{};        // the history entry; empty: none
    QString classiclog{}; // the classic front-end's entry where it differs; empty: the same as log
};

struct Operation
{
    Op op{};
    QString worker{};   // the worker's name, given to its thread
    bool packagename{}; // the handler refuses an empty package name
    QString question{}; // retry/cancel question; a refusal ends the handler silently; empty: none
    std::optional<platform::Dialogs::FileRequest> file{}; // file-open dialog; its path is the worker's value
    QString nofile{};                                     // the warning for a cancelled file dialog
    platform::Command (*command)(const QString &value) = nullptr;
    Outcome success{};
    Outcome failure{};
    // Reads why the command failed from its output: the failure's box adds a line with the reason. Null, or no
    // reason found: the box as it is.
    std::optional<adbcommands::FailureReason> (*reason)(const QString &output) = nullptr;
    // Reads from a failure's output that the phone cannot do this at all (its Android lacks the command): the
    // box then shows `unsupportedtext` instead. Null: never.
    bool (*unsupported)(const QString &output) = nullptr;
    QString unsupportedtext{};
    // A fastboot operation: it works on a device in bootloader mode, tested first, and runs behind the window's
    // input guard instead of the busy flag.
    bool fastboot = false;
    // The classic status line: this text from the start of the worker (empty: untouched) until it is set back
    // to idle, at once when the command has ended (before any box) or as the worker's last step.
    QString classicstatus{};
    bool classicidleatend = true;
    // The classic front-end records a failure before showing its box (the opening of Settings).
    bool classicrecordsfirst = false;
    // A long command: its progress shows after its first second, with a stop that asks this question first.
    Watch watch = Watch::None;
    QString stopquestion{};
};

// A stopped long command: its box and its history entry in both front-ends.
const Outcome &stoppedoutcome();

const Operation &operation(Op op);

} // namespace tarvex::operations

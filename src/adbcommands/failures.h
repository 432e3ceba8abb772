#pragma once

#include <QString>

#include <optional>

// Why adb says an install or a file transfer failed, read from its output (standard error merged in). Pure
// functions of the text, so they are tested on captured output.
namespace tarvex::adbcommands {

struct FailureReason
{
    QString code;    // "INSTALL_FAILED_VERSION_DOWNGRADE"; for a transfer, the system's error ("Permission denied")
    QString message; // what adb adds to the code, as it wrote it; may be empty
    bool operator==(const FailureReason &) const = default;
};

// The package manager's verdict of "adb install": the last "Failure [CODE]" or "Failure [CODE: message]" of the
// output, alone on its line or after "adb: failed to install FILE: ". None when the output has no such verdict (adb
// could not run, the device is gone, or the failure came without a code).
std::optional<FailureReason> installfailure(const QString &output);

// The error of "adb push" about the file itself: the last "adb: error: ..." line (or a bare "error: ..." or
// "failed to copy ..." line of older adb versions). Its code is the system's error at the line's end when it is
// one of those the user can act on (no space, permission denied, no such file or folder, read-only), else the
// whole error as adb wrote it. None without such a line, or when the error is about the device (gone, offline,
// not found) rather than the file.
std::optional<FailureReason> pushfailure(const QString &output);

} // namespace tarvex::adbcommands

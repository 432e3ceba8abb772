#pragma once

#include <QString>

#include <optional>

// Why adb says an install or a file transfer failed, read from its output (standard error merged in), and adb's
// word that it has ended another program's server. Pure functions of the text, so they are tested on captured
// output.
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

// A running adb server of another version than the adb that was run: adb ends it (and with it every connection
// it held, Wi-Fi ones included) and starts its own.
struct ServerClash
{
    QString server; // the other server's version number ("41"); empty when adb did not name it
    QString client; // the version number of the adb that was run; empty when not named
    bool operator==(const ServerClash &) const = default;
};

// adb's line "adb server version (41) doesn't match this client (39); killing..." (or, from adb before 1.0.32,
// "adb server is out of date.  killing..."), anywhere in what a command wrote; none without it.
std::optional<ServerClash> serverclash(const QString &output);

} // namespace tarvex::adbcommands

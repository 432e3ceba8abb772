#pragma once

#include "adbcommands/devices.h"
#include "adbcommands/failures.h"
#include "adbcommands/packages.h"
#include "adbcommands/wireless.h"
#include "platform/ProcessRunner.h"

#include <optional>

// Pure builders of every adb and fastboot command line the program runs, and the readers of their output.
// Both front-ends run exactly these.
namespace tarvex::adbcommands {

using platform::Command;
using platform::CommandResult;

// Connection.
Command connect(const QString &address);
Command devices();
Command disconnect();
Command version();
// The line of "adb version" that names the release ("Version 35.0.2-12147458"); older adb have none, and then
// its first line ("Android Debug Bridge version 1.0.32"). Empty for an empty output.
QString versionline(const QString &versionOutput);

// Apps, files and settings.
Command install(const QString &path);
Command push(const QString &path);
Command nonmarket();
Command opensettings();
Command uninstall(const QString &packagename);
Command forceuninstall(const QString &packagename);
Command disableuser(const QString &packagename);

// Long transfers: app bundles, the phone's copy of a file as it grows, and the removal of a stopped one.
// "install-multiple" with one argument per APK: the APKs of one app installed in one session. adb hands their file
// names to the device's shell unquoted, so the caller gives names without blanks.
Command installmultiple(const QStringList &apks);
// A push to a file path of its own on the device (an XAPK's OBB files).
Command pushto(const QString &path, const QString &remotepath);
// Where push(path) puts the file: "/sdcard/" and the file's name.
QString pushtarget(const QString &path);
// The size in bytes of a file on the device, the path quoted for the device's shell.
Command remotesize(const QString &remotepath);
// What remotesize() printed, as a number of bytes; none when it printed no number (no such file yet).
std::optional<qint64> remotesizeof(const QString &output);
// Removes a file on the device ("rm -f", the path quoted), such as the part of a stopped transfer.
Command removeremote(const QString &remotepath);

// Power: one row per reboot target.
enum class Reboot { Shutdown, Normal, Bootloader, Recovery };
Command reboot(Reboot target);

// Navigation keys: one row per key.
enum class Key { Back, Home, AppSwitch, Power };
Command keyevent(Key key);

// fastboot.
namespace fastboot {
Command devices();
Command version();
Command reboot();
Command rebootbootloader();
Command flashingunlock();
Command flashrecovery(const QString &imagePath);
} // namespace fastboot

// Whether a finished command succeeded, as its builder said it is judged: exit status 0, and no line of output
// starting with one of the command's failure markers (the package operations carry "Failure", disable-user
// also "Error:"), and, for a command that names what its success prints, that text in the output.
bool succeeded(const Command &command, const CommandResult &result);

// Quotes a value for the device's shell: single quotes, an embedded ' written as '\''.
QString shellQuote(const QString &value);

} // namespace tarvex::adbcommands

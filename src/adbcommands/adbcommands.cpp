/*
 * Builds adb and fastboot command lines as plain values and reads some of the text those commands
 * print; nothing here starts a process. Small helpers fix the program, the output encoding and the
 * failure markers, and the public builders add the arguments. Whoever runs a Command passes it
 * with its result to succeeded(), so the markers chosen at build time decide the verdict. The adb
 * builders name no device: ondevice() puts "-s" and the serial in front of their arguments.
 */
#include "adbcommands/adbcommands.h"

#include <algorithm>

namespace tarvex::adbcommands {

using platform::Encoding;

namespace {
// ondevice() compares a command's program with this exact word before it adds a serial, so the two
// must stay equal.
const QString adb = QStringLiteral("adb");
const QString fastbootProgram = QStringLiteral("fastboot");

// With no failure markers, nothing in the output can turn exit status 0 into a failure.
Command adbCommand(QStringList args, Encoding encoding = Encoding::ShiftJis)
{
    return {adb, std::move(args), encoding, {}};
}

// The package manager's commands: some adb versions, and devices without the shell protocol v2, exit 0 after a
// failure, which their output reports ("Failure [...]"; disable-user also "Error: ...").
Command packageCommand(QStringList args, Encoding encoding, QStringList failureMarkers = {QStringLiteral("Failure")})
{
    return {adb, std::move(args), encoding, std::move(failureMarkers)};
}

Command fastbootCommand(QStringList args)
{
    return {fastbootProgram, std::move(args), Encoding::ShiftJis, {}};
}

// Trimming lets an indented line or one ending in a carriage return match. A marker in the middle
// of a line does not count, and an empty marker list gives false.
bool hasLineStarting(const QString &output, const QStringList &markers)
{
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        for (const QString &marker : markers)
            if (line.trimmed().startsWith(marker))
                return true;
    return false;
}
} // namespace

Command connect(const QString &address)
{
    return adbCommand({QStringLiteral("connect"), address}, Encoding::Utf8);
}
Command devices()
{
    return adbCommand({QStringLiteral("devices")}, Encoding::Utf8);
}
Command disconnect()
{
    return adbCommand({QStringLiteral("disconnect")});
}
Command version()
{
    return adbCommand({QStringLiteral("version")});
}
// Carriage returns become line feeds, so either ends a line; the blank lines this adds never
// become the fallback. The match is case-sensitive at the line's start: "Android Debug Bridge
// version 1.0.32" is only kept as the first line, while a later "Version 35.0.2-12147458" wins.
QString versionline(const QString &versionOutput)
{
    QString first;
    const QString text = QString(versionOutput).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("Version ")))
            return trimmed;
        if (first.isEmpty())
            first = trimmed;
    }
    return first;
}

// adb writes why an install or a transfer failed to standard error: the output keeps it, for the failure's box.
// Neither verdict changes: a transfer is judged by its exit status alone, and an install's "Failure" verdict
// line is on standard output (old adb) or its exit status is not 0 (adb's own line on standard error).
Command install(const QString &path)
{
    Command command = packageCommand({QStringLiteral("install"), path}, Encoding::ShiftJis);
    command.withErrors = true;
    return command;
}

// The target is a directory, so adb keeps the file's own name there; pushtarget() works out the
// same path and must change with it.
Command push(const QString &path)
{
    Command command = adbCommand({QStringLiteral("push"), path, QStringLiteral("/sdcard/")}, Encoding::Utf8);
    command.withErrors = true;
    return command;
}

Command installmultiple(const QStringList &apks)
{
    Command command = packageCommand(QStringList{QStringLiteral("install-multiple")} + apks, Encoding::ShiftJis);
    command.withErrors = true;
    return command;
}

Command pushto(const QString &path, const QString &remotepath)
{
    Command command = adbCommand({QStringLiteral("push"), path, remotepath}, Encoding::Utf8);
    command.withErrors = true;
    return command;
}

QString pushtarget(const QString &path)
{
    // adb takes the name after the last separator of either kind.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // With no separator both searches give -1, so mid(0) keeps the whole name. "C:\a/b.zip" gives
    // "/sdcard/b.zip".
    return QStringLiteral("/sdcard/") + path.mid(slash + 1);
}

Command remotesize(const QString &remotepath)
{
    // adb joins the words after "shell" with blanks and the device's shell splits them again, so
    // an unquoted "/sdcard/a b.zip" would become two paths.
    return adbCommand({QStringLiteral("shell"), QStringLiteral("stat"), QStringLiteral("-c"), QStringLiteral("%s"),
                       shellQuote(remotepath)},
                      Encoding::Utf8);
}

// The whole trimmed output must be one number: "1024\n" gives 1024 and "0" is a valid size, while
// an error message, empty output or a negative number gives none.
std::optional<qint64> remotesizeof(const QString &output)
{
    bool number = false;
    const qint64 size = output.trimmed().toLongLong(&number);
    return number && size >= 0 ? std::optional<qint64>(size) : std::nullopt;
}

Command removeremote(const QString &remotepath)
{
    return adbCommand({QStringLiteral("shell"), QStringLiteral("rm"), QStringLiteral("-f"), shellQuote(remotepath)},
                      Encoding::Utf8);
}

// Without the single quotes the device's shell would strip the double ones, and the clause would
// compare name with a column instead of a string.
Command nonmarket()
{
    // The --where clause is one argument that keeps its quotes: the device's shell reads it as written.
    return adbCommand({QStringLiteral("shell"), QStringLiteral("content"), QStringLiteral("update"),
                       QStringLiteral("--uri"), QStringLiteral("content://settings/secure"), QStringLiteral("--where"),
                       QStringLiteral("'name=\"install_non_market_apps\"'"), QStringLiteral("--bind"),
                       QStringLiteral("value:i:1")},
                      Encoding::Utf8);
}

Command opensettings()
{
    return adbCommand({QStringLiteral("shell"), QStringLiteral("am"), QStringLiteral("start"), QStringLiteral("-a"),
                       QStringLiteral("android.intent.action.MAIN"), QStringLiteral("-n"),
                       QStringLiteral("com.android.settings/.Settings")});
}

Command uninstall(const QString &packagename)
{
    return packageCommand({QStringLiteral("uninstall"), packagename}, Encoding::Undecoded);
}

Command forceuninstall(const QString &packagename)
{
    // "-k" keeps the app's data, and "--user 0" removes the app for that user alone, so a system
    // app's APK stays on the device.
    return packageCommand({QStringLiteral("shell"), QStringLiteral("pm"), QStringLiteral("uninstall"),
                           QStringLiteral("-k"), QStringLiteral("--user"), QStringLiteral("0"),
                           shellQuote(packagename)},
                          Encoding::ShiftJis);
}

Command disableuser(const QString &packagename)
{
    // A list given here replaces the default one, so "Failure" has to be repeated beside "Error:".
    return packageCommand({QStringLiteral("shell"), QStringLiteral("pm"), QStringLiteral("disable-user"),
                           QStringLiteral("--user"), QStringLiteral("0"), shellQuote(packagename)},
                          Encoding::ShiftJis, {QStringLiteral("Failure"), QStringLiteral("Error:")});
}

Command reboot(Reboot target)
{
    switch (target) {
    case Reboot::Shutdown:
        return adbCommand({QStringLiteral("reboot"), QStringLiteral("-p")});
    case Reboot::Normal:
        return adbCommand({QStringLiteral("reboot")});
    case Reboot::Bootloader:
        return adbCommand({QStringLiteral("reboot"), QStringLiteral("bootloader")});
    case Reboot::Recovery:
        return adbCommand({QStringLiteral("reboot"), QStringLiteral("recovery")});
    }
    // The switch has no default, so a compiler can warn when a new Reboot value lacks a case;
    // reaching this line is undefined behaviour.
    Q_UNREACHABLE();
}

Command keyevent(Key key)
{
    // Back and home by their numeric key codes, the other two by their names.
    static const QString codes[] = {QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("KEYCODE_APP_SWITCH"),
                                    QStringLiteral("KEYCODE_POWER")};
    // The enum's value is the index, so codes must keep the order of Key: Back is 0 and sends "4",
    // Home is 1 and sends "3".
    return adbCommand(
        {QStringLiteral("shell"), QStringLiteral("input"), QStringLiteral("keyevent"), codes[static_cast<int>(key)]});
}

namespace fastboot {
// The fastboot builders share names with adb ones, so the namespace picks the program. ondevice()
// returns these commands unchanged.
Command devices()
{
    return fastbootCommand({QStringLiteral("devices")});
}
Command version()
{
    return fastbootCommand({QStringLiteral("--version")});
}
Command reboot()
{
    return fastbootCommand({QStringLiteral("reboot")});
}
Command rebootbootloader()
{
    return fastbootCommand({QStringLiteral("reboot-bootloader")});
}
Command flashingunlock()
{
    return fastbootCommand({QStringLiteral("flashing"), QStringLiteral("unlock")});
}
Command flashrecovery(const QString &imagePath)
{
    return fastbootCommand({QStringLiteral("flash"), QStringLiteral("recovery"), imagePath});
}
} // namespace fastboot

// Pass the command that produced the result, since its markers differ by builder: exit status 0
// with the line "Failure [X]" fails an uninstall() but passes a disconnect(). Success markers are
// looser than failure markers: any one of them, anywhere in the output, is enough.
bool succeeded(const Command &command, const CommandResult &result)
{
    const auto said = [&result](const QString &marker) { return result.output.contains(marker); };
    return result.ok() && !hasLineStarting(result.output, command.failureMarkers) &&
           (command.successMarkers.isEmpty() ||
            std::any_of(command.successMarkers.begin(), command.successMarkers.end(), said));
}

QString shellQuote(const QString &value)
{
    QString quoted = value;
    // Nothing can be escaped inside single quotes, so each ' closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'. This must come before the outer quotes are
    // added, or they would be replaced too. An empty value becomes '', still one argument.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace tarvex::adbcommands

/*
 * Describes adb calls as a program, an argument list and an encoding, without running anything,
 * and holds the text helpers for the device list and for shell quoting.
 */
#include "commands/adbcommands.h"

namespace tarvex::adbcommands {

using platform::Encoding;

namespace {
const QString adb = QStringLiteral("adb");
} // namespace

Command connect(const QString &address)
{
    return {adb, {QStringLiteral("connect"), address}, Encoding::Utf8};
}

Command devices()
{
    return {adb, {QStringLiteral("devices")}, Encoding::Utf8};
}

Command disconnect()
{
    return {adb, {QStringLiteral("disconnect")}, Encoding::ShiftJis};
}

bool devicelisted(const QString &devicesOutput)
{
    const QStringList lines = devicesOutput.split(QLatin1Char('\n'));
    // Stays -1 when no header is found; lines before the header never count as devices, even with
    // a tab in them.
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed() == QLatin1String("List of devices attached")) {
            header = i;
            break;
        }
    }
    if (header < 0)
        return false;
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Some text must stand before the tab and after it, but the state itself is not compared:
        // "ABC<TAB>offline" counts too.
        if (tab > 0 && !line.mid(tab + 1).trimmed().isEmpty())
            return true;
    }
    return false;
}

QString shellQuote(const QString &value)
{
    QString quoted = value;
    // Done before the outer quotes are added, which would otherwise be escaped as well: it's
    // becomes 'it'\''s', and an empty value becomes ''.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace tarvex::adbcommands

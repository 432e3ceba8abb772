#include "adbcommands/failures.h"

#include <QStringList>

namespace tarvex::adbcommands {

namespace {

// The output's lines, last first, without their line ends (CR LF and lone CR included) and outer blanks.
QStringList linesbackwards(const QString &output)
{
    QString text = output;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (const QString trimmed = line.trimmed(); !trimmed.isEmpty())
            lines.prepend(trimmed);
    return lines;
}

// "Failure [CODE: message]" at the line's end: the verdict follows the file's name, which may itself hold
// "Failure [" or "]", so the last opening is the verdict's.
std::optional<FailureReason> verdict(const QString &line)
{
    const QLatin1String opening("Failure [");
    const qsizetype at = line.lastIndexOf(opening);
    if (at < 0 || !line.endsWith(QLatin1Char(']')) || (at > 0 && !line.left(at).endsWith(QLatin1String(": "))))
        return std::nullopt;
    const QString inside = line.mid(at + opening.size(), line.size() - at - opening.size() - 1).trimmed();
    const qsizetype colon = inside.indexOf(QLatin1Char(':'));
    FailureReason reason{colon < 0 ? inside : inside.left(colon).trimmed(),
                         colon < 0 ? QString() : inside.mid(colon + 1).trimmed()};
    if (reason.code.isEmpty())
        return std::nullopt;
    return reason;
}

// The error text of a line of adb's errors, without adb's own prefix; empty for any other line.
QString errortext(const QString &line)
{
    for (const QLatin1String prefix : {QLatin1String("adb: error: "), QLatin1String("error: ")})
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return line.startsWith(QLatin1String("failed to copy ")) ? line : QString();
}

// Errors about the device, not the file: it is gone, offline or not found, or the connection broke.
bool aboutdevice(const QString &error)
{
    static const QLatin1String starts[] = {
        QLatin1String("failed to get feature set"),
        QLatin1String("device "),
        QLatin1String("no devices"),
        QLatin1String("more than one device"),
        QLatin1String("connect failed"),
        QLatin1String("closed"),
        QLatin1String("protocol fault"),
        QLatin1String("failed to read copy response"),
    };
    for (const QLatin1String start : starts)
        if (error.startsWith(start))
            return true;
    return false;
}

} // namespace

std::optional<FailureReason> installfailure(const QString &output)
{
    for (const QString &line : linesbackwards(output))
        if (std::optional<FailureReason> reason = verdict(line))
            return reason;
    return std::nullopt;
}

std::optional<FailureReason> pushfailure(const QString &output)
{
    // The system's errors that name what the user can change, as they end adb's line.
    static const QLatin1String known[] = {
        QLatin1String("No space left on device"),
        QLatin1String("Permission denied"),
        QLatin1String("No such file or directory"),
        QLatin1String("Read-only file system"),
    };
    for (const QString &line : linesbackwards(output)) {
        const QString error = errortext(line);
        if (error.isEmpty())
            continue;
        if (aboutdevice(error))
            return std::nullopt;
        for (const QLatin1String code : known)
            if (error.endsWith(code))
                return FailureReason{code, error};
        return FailureReason{error, {}};
    }
    return std::nullopt;
}

std::optional<ServerClash> serverclash(const QString &output)
{
    const QLatin1String head("adb server version ("), middle(") doesn't match this client ("), tail("); killing");
    for (const QString &line : linesbackwards(output)) {
        if (line.startsWith(QLatin1String("adb server is out of date.")) && line.contains(QLatin1String("killing")))
            return ServerClash{};
        const qsizetype at = line.indexOf(head);
        const qsizetype between = at < 0 ? -1 : line.indexOf(middle, at + head.size());
        const qsizetype end = between < 0 ? -1 : line.indexOf(tail, between + middle.size());
        if (end < 0)
            continue;
        return ServerClash{line.mid(at + head.size(), between - at - head.size()).trimmed(),
                           line.mid(between + middle.size(), end - between - middle.size()).trimmed()};
    }
    return std::nullopt;
}

} // namespace tarvex::adbcommands

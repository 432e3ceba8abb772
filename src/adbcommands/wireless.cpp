/*
 * Builds the adb commands for the switch to Wi-Fi and for pairing, and reads what they print.
 * Route text goes to wifiaddress(), and the result of a pairing to pairing(), which sorts it into
 * three outcomes. Service lines become MdnsService records in listedservices(); findservice()
 * picks one of them, and its address() puts host and port together again. The functions work on
 * their arguments alone, so no order of calls is kept here.
 */
#include "adbcommands/wireless.h"

#include <algorithm>

namespace tarvex::adbcommands {

using platform::Encoding;

namespace {

// pairing(), unknowncommand() and mdnsavailable() search the output for adb's complaints, so the
// commands they judge must include its errors.
Command adbWithErrors(QStringList args)
{
    Command command{QStringLiteral("adb"), std::move(args), Encoding::Utf8};
    command.withErrors = true;
    return command;
}

QStringList words(const QString &line)
{
    // simplified() turns tabs, a trailing CR and runs of blanks into single spaces, so the split
    // sees plain words.
    return line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The value after `key` among the words, or empty.
QString after(const QStringList &fields, const QString &key)
{
    const qsizetype at = fields.indexOf(key);
    // Only the first occurrence of the key counts, and a key that is the last word has no value.
    return at >= 0 && at + 1 < fields.size() ? fields.at(at + 1) : QString();
}

// adb's lines without blank ones, joined by line feeds.
QString said(const QString &output)
{
    QStringList lines = output.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    // Runs after the trimming, so that lines holding just blanks or a CR go too.
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

Command iproute()
{
    return {QStringLiteral("adb"),
            {QStringLiteral("shell"), QStringLiteral("ip"), QStringLiteral("route")},
            Encoding::Utf8};
}

Command tcpip()
{
    return {QStringLiteral("adb"), {QStringLiteral("tcpip"), QString::number(wifiport)}, Encoding::Utf8};
}

Command pair(const QString &address, const QString &code)
{
    return adbWithErrors({QStringLiteral("pair"), address, code});
}

Command mdnscheck()
{
    return adbWithErrors({QStringLiteral("mdns"), QStringLiteral("check")});
}

Command mdnsservices()
{
    return adbWithErrors({QStringLiteral("mdns"), QStringLiteral("services")});
}

QString wifiaddress(const QString &routeOutput)
{
    // Phones name their Wi-Fi wlan0; some (and TV boxes) wlan1 or another wlanN. wlan0 wins over the others.
    const auto wifi = [](const QString &device) {
        // The size check rejects a bare "wlan", for which all_of() would be true on an empty
        // range. "wlan12" passes, "wlan-ap" does not.
        return device.startsWith(QLatin1String("wlan")) && device.size() > 4 &&
               std::all_of(device.begin() + 4, device.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    QString found;
    for (const QString &line : routeOutput.split(QLatin1Char('\n'))) {
        const QStringList fields = words(line);
        const QString device = after(fields, QStringLiteral("dev"));
        const QString source = after(fields, QStringLiteral("src"));
        if (source.isEmpty() || !wifi(device))
            continue;
        // Returns at once, even when an earlier line has already put another wlanN's address in
        // `found`.
        if (device == QLatin1String("wlan0"))
            return source;
        // Among the other wlanN the first route listed wins.
        if (found.isEmpty())
            found = source;
    }
    return found;
}

bool unknowncommand(const CommandResult &result)
{
    // Both are needed: the same words in the output of a command that succeeded do not count.
    return !result.ok() && result.output.contains(QLatin1String("unknown command"));
}

Pairing pairing(const CommandResult &result)
{
    // The success text is looked for first and decides without regard to the exit status.
    if (result.output.contains(QLatin1String("Successfully paired")))
        return {Pairing::Result::Paired, {}};
    if (unknowncommand(result))
        return {Pairing::Result::Unsupported, said(result.output)};
    return {Pairing::Result::Failed, said(result.output)};
}

bool mdnsavailable(const CommandResult &result)
{
    // A successful end is not enough, as the text can still report discovery as unavailable.
    return result.ok() && !result.output.contains(QLatin1String("unavailable")) &&
           !result.output.contains(QLatin1String("ERROR"));
}

QString MdnsService::address() const
{
    // An IPv6 host has colons of its own, so brackets set the port apart: host "::1" and port
    // "5555" give "[::1]:5555".
    if (host.contains(QLatin1Char(':')))
        return QLatin1Char('[') + host + QStringLiteral("]:") + port;
    return host + QLatin1Char(':') + port;
}

QString hostof(const QString &address)
{
    if (address.startsWith(QLatin1Char('['))) {
        const qsizetype close = address.indexOf(QLatin1Char(']'));
        return close > 0 ? address.mid(1, close - 1) : address;
    }
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    // More than one colon without brackets means a bare IPv6 address, which is returned whole;
    // "phone:5555" gives "phone". An opening bracket that is never closed also leaves the text as
    // it is.
    return colon > 0 && address.count(QLatin1Char(':')) == 1 ? address.left(colon) : address;
}

QList<MdnsService> listedservices(const QString &output)
{
    QList<MdnsService> services;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        // Splitting at tabs first keeps a service name with blanks in one piece; splitting at any
        // blank is the fallback for lines without three tabbed fields.
        QStringList fields = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (fields.size() != 3)
            fields = words(line);
        if (fields.size() != 3 || !fields.at(1).startsWith(QLatin1String("_adb")))
            continue;
        QString type = fields.at(1).trimmed();
        // Without this the type would not equal pairingservice or connectservice in findservice(),
        // which compares exactly.
        if (type.endsWith(QLatin1Char('.')))
            type.chop(1);
        const QString address = fields.at(2).trimmed();
        // The last colon is the port's, as an IPv6 host has earlier ones. A line with no colon, or
        // with nothing before it, is skipped.
        const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        QString host = address.left(colon); // adb writes an IPv6 host with or without brackets
        // The host is stored bare, so that address() does not double the brackets and host
        // comparisons see one form.
        if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
            host = host.mid(1, host.size() - 2);
        services.append({fields.at(0).trimmed(), type, host, address.mid(colon + 1)});
    }
    return services;
}

MdnsService findservice(const QList<MdnsService> &services, const QString &type, const QString &name,
                        const QString &host)
{
    // An empty name or host matches any service; when both are given, both must match.
    for (const MdnsService &service : services)
        if (service.type == type && (name.isEmpty() || service.name == name) &&
            (host.isEmpty() || service.host == host))
            return service;
    return {};
}

} // namespace tarvex::adbcommands

#include "adbcommands/devices.h"

#include <algorithm>
#include <iterator>

namespace tarvex::adbcommands {

namespace {

// Whether the address ends in ":<digits>" after a host with no colon or a bracketed one ("[fe80::1]:5555").
// Plain string work, no QRegularExpression: this runs on workers, and Qt keeps a regular expression's JIT
// stack in a thread_local, whose destructor MinGW runs after the ending thread's TLS block has been freed.
bool namesport(const QString &address)
{
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const QStringView port = QStringView(address).mid(colon + 1);
    if (port.isEmpty() || !std::all_of(port.begin(), port.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    const QStringView host = QStringView(address).left(colon);
    return !host.contains(QLatin1Char(':')) ||
           (host.startsWith(QLatin1Char('[')) && host.indexOf(QLatin1Char(']')) == host.size() - 1);
}

// What "adb devices" calls the device at the typed address: the address itself, and when it names no port
// also the address on adb's default port 5555 ("[host]:5555" for a bare IPv6 host).
QStringList serialsfor(const QString &address)
{
    if (namesport(address))
        return {address};
    const QString defaultport = QStringLiteral(":5555");
    if (address.count(QLatin1Char(':')) >= 2 && !address.startsWith(QLatin1Char('[')))
        return {address, address + defaultport, QLatin1Char('[') + address + QLatin1Char(']') + defaultport};
    return {address, address + defaultport};
}

// adb's word for a device that holds no permissions is followed by its advice, blanks included.
const QString nopermissions = QStringLiteral("no permissions");

// A field adb puts after the state in "adb devices -l": "usb:1-1", "product:a52qxx", "model:SM_A525F",
// "transport_id:1"; a lower-case key, a colon and a value.
bool detailfield(QStringView word)
{
    const qsizetype colon = word.indexOf(QLatin1Char(':'));
    return colon > 0 && colon + 1 < word.size() && std::all_of(word.begin(), word.begin() + colon, [](QChar c) {
               return (c >= u'a' && c <= u'z') || c == u'_';
           });
}

// "serial<TAB>state" (adb devices).
Device tabline(const QString &line, qsizetype tab)
{
    const QString state = line.mid(tab + 1).trimmed();
    return {line.left(tab), state.startsWith(nopermissions) ? nopermissions : state, {}};
}

// "serial state key:value ..." (adb devices -l): adb pads the serial to 22 characters with blanks, and a serial
// may hold blanks itself ("adb-R58M20ABCDE-xYz12 (2)._adb-tls-connect._tcp", "(no serial number)"). So the line
// is read from its end: the fields, then the state (one word), and the serial is what stands before it.
std::optional<Device> paddedline(const QString &line)
{
    if (const qsizetype advice = line.indexOf(QLatin1Char(' ') + nopermissions); advice > 0) {
        const QString serial = line.left(advice).trimmed();
        return serial.isEmpty() ? std::nullopt : std::optional<Device>(Device{serial, nopermissions, {}});
    }
    QString model;
    qsizetype end = line.size();
    while (end > 0) {
        const qsizetype start = line.lastIndexOf(QLatin1Char(' '), end - 1) + 1;
        const QStringView word = QStringView(line).mid(start, end - start);
        end = start > 0 ? start - 1 : 0;
        if (word.isEmpty())
            continue;
        if (!detailfield(word)) {
            const QString serial = line.left(start).trimmed();
            if (serial.isEmpty())
                return std::nullopt;
            return Device{serial, word.toString(), model};
        }
        if (word.startsWith(QLatin1String("model:")))
            model = word.mid(6).toString();
    }
    return std::nullopt;
}

std::optional<Device> deviceline(QString line)
{
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    if (const qsizetype tab = line.indexOf(QLatin1Char('\t')); tab > 0)
        return tabline(line, tab);
    return paddedline(line);
}

// The lines below the header "List of devices attached", without adb's own messages ("* daemon started").
QStringList devicelines(const QString &devicesOutput)
{
    const QStringList lines = devicesOutput.split(QLatin1Char('\n'));
    const auto header = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
        return line.trimmed() == QLatin1String("List of devices attached");
    });
    QStringList below;
    if (header != lines.end())
        std::copy_if(header + 1, lines.end(), std::back_inserter(below),
                     [](const QString &line) { return !line.startsWith(QLatin1Char('*')); });
    return below;
}

} // namespace

Command deviceslist()
{
    return {QStringLiteral("adb"), {QStringLiteral("devices"), QStringLiteral("-l")}, platform::Encoding::Utf8};
}

Command ondevice(Command command, const QString &serial)
{
    if (command.program == QLatin1String("adb") && !serial.isEmpty())
        command.args = QStringList{QStringLiteral("-s"), serial} + command.args;
    return command;
}

QList<Device> listeddevices(const QString &devicesOutput)
{
    QList<Device> found;
    for (const QString &line : devicelines(devicesOutput))
        if (const std::optional<Device> device = deviceline(line))
            found.append(*device);
    return found;
}

std::optional<QString> readyserial(const QString &devicesOutput, const QString &address)
{
    const QStringList serials = serialsfor(address);
    for (const QString &line : devicelines(devicesOutput)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t')); // "adb devices" separates by a tab
        if (tab > 0 && serials.contains(line.left(tab)) && line.mid(tab + 1).trimmed() == QLatin1String("device"))
            return line.left(tab);
    }
    return std::nullopt;
}

bool devicelisted(const QString &devicesOutput, const QString &address)
{
    return readyserial(devicesOutput, address).has_value();
}

} // namespace tarvex::adbcommands

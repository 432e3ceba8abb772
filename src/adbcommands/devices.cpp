#include "adbcommands/devices.h"

#include <algorithm>
#include <iterator>

namespace tarvex::adbcommands {

namespace {

bool blank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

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

// "serial<TAB>state" (adb devices) or "serial   state key:value ..." (adb devices -l). A serial may hold a
// blank only in the first form (an mDNS instance name). The state "no permissions" is followed by adb's advice.
std::optional<Device> deviceline(const QString &line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const qsizetype end = tab >= 0 ? tab : std::find_if(line.begin(), line.end(), blank) - line.begin();
    if (end == 0 || end == line.size())
        return std::nullopt;
    Device device{line.left(end), {}, {}};
    const QStringList fields = line.mid(end).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &field : fields) {
        const QString word = field.trimmed();
        if (device.state.isEmpty())
            device.state = word;
        else if (word.startsWith(QLatin1String("model:")))
            device.model = word.mid(6);
    }
    if (device.state == QLatin1String("no") && line.mid(end).trimmed().startsWith(QLatin1String("no permissions")))
        device.state = QStringLiteral("no permissions");
    return device;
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

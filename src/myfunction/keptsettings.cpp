#include "myfunction/keptsettings.h"

#include "platform/toolsearch.h"

#include <QDir>
#include <QMutex>
#include <QSettings>

namespace tarvex::myfunction {

namespace {

const QString adbfolderkey = QStringLiteral("adb/folder");
const QString addressesgroup = QStringLiteral("addresses");
const QString addresskey = QStringLiteral("address");

// A connect on a worker and the entries on the GUI thread may read and write the addresses at once.
QMutex &addressmutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList readaddresses(QSettings &settings)
{
    QStringList addresses;
    const int size = settings.beginReadArray(addressesgroup);
    for (int i = 0; i < size && addresses.size() < keptaddresscount; ++i) {
        settings.setArrayIndex(i);
        const QString address = settings.value(addresskey).toString();
        if (!address.isEmpty() && !addresses.contains(address))
            addresses << address;
    }
    settings.endArray();
    return addresses;
}

} // namespace

QString keptsettingspath()
{
    return QDir::current().absoluteFilePath(QStringLiteral("tarvex.ini"));
}

QString keptadbfolder()
{
    return QSettings(keptsettingspath(), QSettings::IniFormat).value(adbfolderkey).toString();
}

bool keepadbfolder(const QString &folder)
{
    QSettings settings(keptsettingspath(), QSettings::IniFormat);
    settings.setValue(adbfolderkey, QDir::toNativeSeparators(folder));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void usekeptadbfolder()
{
    platform::toolsearch::choose(keptadbfolder());
}

QStringList keptaddresses()
{
    const QMutexLocker lock(&addressmutex());
    QSettings settings(keptsettingspath(), QSettings::IniFormat);
    return readaddresses(settings);
}

void keepaddress(const QString &address)
{
    if (address.isEmpty())
        return;
    const QMutexLocker lock(&addressmutex());
    QSettings settings(keptsettingspath(), QSettings::IniFormat);
    QStringList addresses = readaddresses(settings);
    addresses.removeAll(address);
    addresses.prepend(address);
    settings.remove(addressesgroup);
    settings.beginWriteArray(addressesgroup, int(std::min<qsizetype>(addresses.size(), keptaddresscount)));
    for (int i = 0; i < addresses.size() && i < keptaddresscount; ++i) {
        settings.setArrayIndex(i);
        settings.setValue(addresskey, addresses.at(i));
    }
    settings.endArray();
}

} // namespace tarvex::myfunction

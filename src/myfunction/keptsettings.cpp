/*
 * Stores the adb folder and the recent addresses through short-lived QSettings objects. The folder
 * is read from the file at every call, while the addresses go through one copy in memory, guarded
 * by a mutex and tied to the path of the file it belongs to. Both keepaddress() and the first
 * keptaddresses() for a path fill that copy.
 */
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

// The addresses as last read or written, and the file they belong to; under addressmutex().
struct KeptAddresses
{
    QString path;
    QStringList addresses;
};
KeptAddresses &keptinmemory()
{
    static KeptAddresses kept;
    return kept;
}

QStringList readaddresses(QSettings &settings)
{
    QStringList addresses;
    const int size = settings.beginReadArray(addressesgroup);
    // The limit counts accepted addresses, not entries: a file with a, a, b gives a, b.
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
    // setValue() alone may leave the write for later; sync() does it now, so that status() can
    // report a failure.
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
    KeptAddresses &kept = keptinmemory();
    const QString path = keptsettingspath();
    // The path starts empty and so differs from the absolute one at the first call; a changed
    // working directory differs as well, and both cause a fresh read.
    if (kept.path != path) {
        QSettings settings(path, QSettings::IniFormat);
        kept = {path, readaddresses(settings)};
    }
    return kept.addresses;
}

void keepaddress(const QString &address)
{
    if (address.isEmpty())
        return;
    const QMutexLocker lock(&addressmutex());
    const QString path = keptsettingspath();
    QSettings settings(path, QSettings::IniFormat);
    QStringList addresses = readaddresses(settings);
    // With a, b, c kept, connecting b gives b, a, c. A sixth address makes the list one too long,
    // and the oldest is dropped below.
    addresses.removeAll(address);
    addresses.prepend(address);
    // Without this, entries of a longer earlier list could stay in the file.
    settings.remove(addressesgroup);
    settings.beginWriteArray(addressesgroup, int(std::min<qsizetype>(addresses.size(), keptaddresscount)));
    for (int i = 0; i < addresses.size() && i < keptaddresscount; ++i) {
        settings.setArrayIndex(i);
        settings.setValue(addresskey, addresses.at(i));
    }
    settings.endArray();
    addresses.resize(std::min<qsizetype>(addresses.size(), keptaddresscount));
    keptinmemory() = {path, addresses};
}

} // namespace tarvex::myfunction

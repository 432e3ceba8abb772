/*
 * Finds a tool's runnable file by walking an ordered list of folders. locate() takes a snapshot of
 * the places with current() and answers from the cache while that snapshot still matches and the
 * file still runs; otherwise find() tries the list from folders() through infolder(). The chosen
 * folder, the program's folder and the cache share one mutex. It is not recursive, so a function
 * that locks it must not be called while it is held.
 */
#include "platform/toolsearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace tarvex::platform::toolsearch {

namespace {

// A found path with the places it was found under; the path counts only while the current places
// equal these.
struct Remembered
{
    Places places;
    QString path;
};

// The chosen folder, the program's folder and what was found, shared by every thread that runs a tool.
struct State
{
    QMutex mutex;
    QString chosen;
    QString programfolder;
    QHash<QString, Remembered> found;
};

State &state()
{
    static State shared;
    return shared;
}

// QCoreApplication keeps the program's path in a cache that it fills without a lock: it is read once, under ours.
QString programfolder()
{
    State &shared = state();
    const QMutexLocker lock(&shared.mutex);
    // Before the application object exists the field stays empty and a later call tries again, so
    // an early call does not settle on an empty folder.
    if (shared.programfolder.isEmpty() && QCoreApplication::instance())
        shared.programfolder = QCoreApplication::applicationDirPath();
    return shared.programfolder;
}

// A PATH entry as a folder: Windows allows quotes around one.
QString pathentry(QString entry, System system)
{
    entry = entry.trimmed();
    // A lone quote both starts and ends with one, hence the length check before a pair is cut off.
    if (system == System::Windows && entry.size() >= 2 && entry.startsWith(QLatin1Char('"')) &&
        entry.endsWith(QLatin1Char('"')))
        entry = entry.mid(1, entry.size() - 2);
    return entry;
}

QString under(const QString &base, const QString &relative)
{
    // An empty base must stay empty: joined, it would give "/platform-tools", which passes for an
    // absolute folder in folders().
    return base.isEmpty() ? QString() : base + QLatin1Char('/') + relative;
}

bool runnable(const QString &file, System system)
{
    const QFileInfo info(file);
    // On Windows a program is known by its name (.exe); elsewhere by its permission.
    return info.isFile() && (system == System::Windows || info.isExecutable());
}

} // namespace

System thissystem()
{
#ifdef Q_OS_WIN
    return System::Windows;
#else
    return System::Unix;
#endif
}

QString filename(const QString &program, System system)
{
    return system == System::Windows ? program + QStringLiteral(".exe") : program;
}

QStringList folders(const Places &places, System system)
{
    // The order of appending is the order of the search, so an earlier candidate wins over a later
    // one.
    QStringList candidates{places.chosen};
    const QChar separator = system == System::Windows ? QLatin1Char(';') : QLatin1Char(':');
    for (const QString &entry : places.path.split(separator))
        candidates << pathentry(entry, system);
    const QString platformtools = QStringLiteral("platform-tools");
    candidates << places.programfolder << under(places.programfolder, platformtools)
               << under(places.androidhome, platformtools) << under(places.androidsdkroot, platformtools);
    candidates << (system == System::Windows ? under(places.localappdata, QStringLiteral("Android/Sdk/platform-tools"))
                                             : under(places.home, QStringLiteral("Android/Sdk/platform-tools")));
    // Unset places and empty PATH entries drop out here: "/usr/bin::/opt" splits into three, and
    // the middle one is skipped.
    QStringList absolute;
    for (const QString &folder : std::as_const(candidates))
        if (!folder.isEmpty() && QDir::isAbsolutePath(QDir::fromNativeSeparators(folder)))
            absolute << QDir::cleanPath(QDir::fromNativeSeparators(folder));
    return absolute;
}

QString infolder(const QString &program, const QString &folder, System system)
{
    // The same test as in folders(), since a caller may pass a folder that has not been through
    // it.
    if (folder.isEmpty() || !QDir::isAbsolutePath(QDir::fromNativeSeparators(folder)))
        return {};
    // QDir keeps a root folder's one slash ("C:/adb.exe", "/adb").
    const QString file = QDir(QDir::cleanPath(QDir::fromNativeSeparators(folder))).filePath(filename(program, system));
    return runnable(file, system) ? file : QString();
}

QString find(const QString &program, const Places &places, System system)
{
    for (const QString &folder : folders(places, system))
        if (QString file = infolder(program, folder, system); !file.isEmpty())
            return file;
    return {};
}

Places current()
{
    // The values go by the order of the fields in Places. These are all strings, so a changed
    // order would still compile.
    return {chosen(),
            qEnvironmentVariable("PATH"),
            programfolder(),
            qEnvironmentVariable("ANDROID_HOME"),
            qEnvironmentVariable("ANDROID_SDK_ROOT"),
            qEnvironmentVariable("LOCALAPPDATA"),
            QDir::homePath()};
}

QString locate(const QString &program)
{
    if (QDir::isAbsolutePath(program))
        return runnable(program, thissystem()) ? program : QString();
    // Taken before the lock below, as current() locks the same mutex through chosen() and
    // programfolder().
    const Places places = current();
    State &shared = state();
    {
        // The lock ends with this block, so the search below does not hold up other threads. Two
        // threads may then search for the same program, and the later result is the one kept.
        const QMutexLocker lock(&shared.mutex);
        const auto remembered = shared.found.constFind(program);
        if (remembered != shared.found.cend() && remembered->places == places &&
            runnable(remembered->path, thissystem()))
            return remembered->path;
    }
    const QString path = find(program, places, thissystem());
    const QMutexLocker lock(&shared.mutex);
    // Only a success is remembered; a failed search also removes the outdated entry.
    if (path.isEmpty())
        shared.found.remove(program);
    else
        shared.found.insert(program, {places, path});
    return path;
}

void choose(const QString &folder)
{
    State &shared = state();
    const QMutexLocker lock(&shared.mutex);
    // The cache needs no clearing: the next locate() sees that the places differ and searches
    // again.
    shared.chosen = folder;
}

QString chosen()
{
    State &shared = state();
    const QMutexLocker lock(&shared.mutex);
    return shared.chosen;
}

} // namespace tarvex::platform::toolsearch

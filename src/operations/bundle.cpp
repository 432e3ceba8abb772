/*
 * Installs an app that comes as several APKs in one zip archive. install() opens the archive, lets
 * plan() choose the entries or refuse the bundle, unpacks the chosen ones into a temporary folder,
 * and runs the adb commands on the unpacked files. Everything is judged from the archive's entry
 * list and manifest before the first byte is written or the phone is touched. Entries are passed
 * between the steps as indexes into zip.entries(), so an index is meaningful only with the list it
 * came from. The tracker carries progress out and the user's stop in.
 */
#include "operations/bundle.h"

#include "adbcommands/adbcommands.h"
#include "operations/texts.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace tarvex::operations::bundle {

namespace {

using platform::ZipArchive;
using Entries = QList<ZipArchive::Entry>;

// The bound given to zip.read() for manifest.json: 1 << 20 is 1,048,576 bytes. When read() gives
// nothing, install() refuses the bundle.
constexpr qint64 manifestlimit = qint64(1) << 20;

// Goes by the name in any case, so "Base.APK" counts, while a directory entry does not, whatever
// it is called.
bool isapk(const ZipArchive::Entry &entry)
{
    return !entry.directory && entry.name.endsWith(QLatin1String(".apk"), Qt::CaseInsensitive);
}

// bundletool's APKs for a device are those under splits/; the other kinds, and an .apks without that folder (a
// universal APK), install every APK.
QList<qsizetype> apksof(Kind kind, const Entries &entries)
{
    QList<qsizetype> all, splits;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!isapk(entries[i]))
            continue;
        // Both lists are filled in one pass and keep the archive's order. With "splits/base.apk"
        // and "standalones/full.apk" in an .apks, all holds both and splits the first, so only the
        // first is installed; in an .xapk splits stays empty and both are.
        all << i;
        if (kind == Kind::Apks && entries[i].name.startsWith(QLatin1String("splits/")))
            splits << i;
    }
    return splits.isEmpty() ? all : splits;
}

// The part after the last slash of either kind: "a\b/c.obb" gives "c.obb". Without a slash
// lastIndexOf() gives -1, so mid(0) keeps the whole name; a path ending in a slash gives an empty
// one.
QString basename(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A package name: words of ASCII letters, digits and '_', each starting with a letter, joined by single dots (two
// words at least). Plain string work: see platform/ZipArchive.cpp.
bool packagename(const QString &name)
{
    // The default split keeps empty parts, which is what catches stray dots: "com..app" has an
    // empty word and fails, as do "com.1app" (a digit first) and "app" (one word).
    // "com.example.app" passes.
    const QStringList words = name.split(QLatin1Char('.'));
    const auto word = [](const QString &w) {
        const auto letter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
        return !w.isEmpty() && letter(w[0]) && std::all_of(w.begin(), w.end(), [&](QChar c) {
            return letter(c) || (c >= u'0' && c <= u'9') || c == u'_';
        });
    };
    return words.size() >= 2 && std::all_of(words.begin(), words.end(), word);
}

// The index of the first file with exactly this name, case included, or -1. Directories are passed
// over.
qsizetype fileentry(const Entries &entries, const QString &name)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!entries[i].directory && entries[i].name == name)
            return i;
    return -1;
}

// The OBB files that an XAPK's manifest names ("expansions": the entry's "file", its name on the phone from
// "install_path"), in its package's folder ("package_name"). False when they cannot be followed.
bool obbsof(const Entries &entries, const QByteArray &manifest, Plan &plan)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(manifest, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    // A manifest without expansions is in order: there is nothing to push, so the package name is
    // not looked at and plan.package stays empty.
    const QJsonValue expansions = document.object().value(QLatin1String("expansions"));
    if (expansions.isUndefined() || expansions.isNull())
        return true;
    plan.package = document.object().value(QLatin1String("package_name")).toString();
    if (!expansions.isArray() || !packagename(plan.package))
        return false;
    for (const QJsonValue &expansion : expansions.toArray()) {
        const QJsonObject object = expansion.toObject();
        const QString file = object.value(QLatin1String("file")).toString();
        const QJsonValue installpath = object.value(QLatin1String("install_path"));
        // Of "install_path" only the last part is used; the folder on the phone comes from the
        // package name in obbtarget(). "Android/obb/com.example.app/main.1.obb" gives
        // "main.1.obb".
        const QString name = basename(installpath.isString() ? installpath.toString() : file);
        const qsizetype entry = fileentry(entries, file);
        // One expansion that names no file of the archive, or has no plain name, refuses the whole
        // bundle rather than installing an app that lacks its data.
        if (entry < 0 || !ZipArchive::plainname(name))
            return false;
        plan.obbs.append({entry, name});
    }
    return true;
}

// Adds up what unpack() will write into plan.unpacked, which later also serves as the total of the
// progress. An entry that two expansions name is counted twice, rightly, since it is unpacked
// twice.
std::optional<Refusal> sizes(const Entries &entries, Plan &plan, qint64 freespace)
{
    QList<qsizetype> written = plan.apks;
    for (const Obb &obb : plan.obbs)
        written << obb.entry;
    for (qsizetype entry : written) {
        // Compared by subtraction, because adding first could overflow on a huge declared size.
        // The total never passes the limit, so the difference is not negative: with 5 GiB counted,
        // 3 GiB are left and an entry of 4 GiB is refused.
        if (entries[entry].size > unpackedlimit - plan.unpacked)
            return Refusal::TooLarge;
        plan.unpacked += entries[entry].size;
    }
    if (plan.unpacked > freespace)
        return Refusal::NoSpace;
    return std::nullopt;
}

// The plain name an entry is unpacked under: its number, then its own name with anything but ASCII letters,
// digits, '.', '-' and '_' made '_'.
QString plainname(int number, const QString &entryname, const QString &suffix)
{
    // For number 2, "x/split config.ja.apk" becomes "02-split_config.ja.apk": the folder and the
    // last suffix go, the space turns into '_', and the given suffix is added. The number keeps
    // files apart whose names become equal, and the cut at 60 characters bounds the length.
    QString name = QFileInfo(basename(entryname)).completeBaseName().left(60);
    for (QChar &c : name)
        if (!ZipArchive::plainname(QString(c)) && c != u'.')
            c = u'_';
    return QStringLiteral("%1-").arg(number, 2, 10, QLatin1Char('0')) + name + suffix;
}

Ran refused(Refusal refusal)
{
    Ran ran;
    ran.refusal = refusaltext(refusal);
    return ran;
}

// Unpacks the entries into the folder under plain names; their paths, or the refusal. Stops when the tracker does.
struct Unpacked
{
    // In the order of the plan's lists, so obbs[i] belongs to plan.obbs[i]. After a stop or a
    // refusal the last path may be empty and later ones are absent; the lists are for use only
    // when neither is set.
    QStringList apks;
    QStringList obbs;
    std::optional<Refusal> refusal;
    bool stopped = false;
};

Unpacked unpack(ZipArchive &zip, const Plan &plan, const QTemporaryDir &folder, Tracker &tracker)
{
    Unpacked unpacked;
    qint64 done = 0;
    // Unpacks one entry and notes how it ended in unpacked, which both loops below test before
    // they go on.
    const auto one = [&](qsizetype entry, const QString &name) {
        const ZipArchive::Written written = zip.extract(entry, folder.path(), name, [&](qint64 bytes) {
            // The callback's bytes count within the current entry, done counts the entries before
            // it: 300 MB done and 50 MB of this one are shown as 350 MB of the plan's total.
            tracker.step(unpackingtext(done + bytes, plan.unpacked), percentof(done + bytes, plan.unpacked));
            return !tracker.stopping() && !platform::dialogs().closing(); // no child to end at exit: it stops here
        });
        // Added after the extraction, since the callback above still needs the sum without this
        // entry.
        done += zip.entries()[entry].size;
        unpacked.stopped = written == ZipArchive::Written::Stopped;
        if (written == ZipArchive::Written::NoSpace)
            unpacked.refusal = Refusal::NoSpace;
        else if (written != ZipArchive::Written::Ok && !unpacked.stopped)
            unpacked.refusal = Refusal::Unpacking;
        return written == ZipArchive::Written::Ok ? QDir::toNativeSeparators(folder.filePath(name)) : QString();
    };
    // The conditions look at the outcome of the entry before, so the first stop or refusal ends
    // this loop and keeps the next from starting.
    for (qsizetype i = 0; i < plan.apks.size() && !unpacked.stopped && !unpacked.refusal; ++i)
        unpacked.apks << one(plan.apks[i], plainname(int(i) + 1, zip.entries()[plan.apks[i]].name,
                                                     QStringLiteral(".apk")));
    // The local name of an OBB file is free, because the push names its target on the phone in
    // full.
    for (qsizetype i = 0; i < plan.obbs.size() && !unpacked.stopped && !unpacked.refusal; ++i)
        unpacked.obbs << one(plan.obbs[i].entry, QStringLiteral("obb%1").arg(i + 1));
    return unpacked;
}

// "install-multiple" of the unpacked APKs, then each OBB file pushed; the first failure ends it.
Ran installunpacked(const Unpacked &unpacked, const Plan &plan, const QString &path, Tracker &tracker)
{
    Ran ran;
    const platform::Command command =
        adbcommands::ondevice(adbcommands::installmultiple(unpacked.apks), tracker.serial());
    ran.result = tracker.install(command, QFileInfo(path).size());
    ran.ok = adbcommands::succeeded(command, ran.result);
    // ran.result is overwritten by each command, so after a failure it holds the one that failed.
    // When a push fails the app is already installed and stays so, yet the outcome is a failure.
    for (qsizetype i = 0; ran.ok && i < plan.obbs.size(); ++i) {
        const QString remote = obbtarget(plan.package, plan.obbs[i].name);
        const platform::Command push =
            adbcommands::ondevice(adbcommands::pushto(unpacked.obbs[i], remote), tracker.serial());
        ran.result = tracker.push(push, remote, QFileInfo(unpacked.obbs[i]).size());
        ran.ok = adbcommands::succeeded(push, ran.result);
    }
    // A stop counts only when a command did not succeed: one that comes too late to break the last
    // command still leaves a success.
    ran.stopped = !ran.ok && tracker.stopping();
    return ran;
}

} // namespace

// The one table behind kindof() and patterns(). Extensions must be in small letters here, since
// kindof() lowers the file's suffix before it compares.
const std::pair<QLatin1String, Kind> extensions[] = {
    {QLatin1String("apks"), Kind::Apks}, {QLatin1String("xapk"), Kind::Xapk}, {QLatin1String("apkm"), Kind::Apkm}};

std::optional<Kind> kindof(const QString &path)
{
    // suffix() is what follows the last dot, so "game.v2.XAPK" is an XAPK.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto &[extension, kind] : extensions)
        if (suffix == extension)
            return kind;
    return std::nullopt;
}

QString patterns()
{
    QStringList small, capital;
    for (const auto &extension : extensions) {
        small << QStringLiteral("*.") + extension.first;
        capital << small.last().toUpper();
    }
    // Gives "*.apks *.xapk *.apkm *.APKS *.XAPK *.APKM".
    return (small + capital).join(QLatin1Char(' '));
}

QString refusaltext(Refusal refusal)
{
    switch (refusal) {
    case Refusal::NotZip:
        return texts::bundlenotzip;
    case Refusal::Outside:
        return texts::bundleoutside;
    case Refusal::Encrypted:
        return texts::bundleencrypted;
    case Refusal::NoApk:
        return texts::bundlenoapk;
    case Refusal::Manifest:
        return texts::bundlemanifest;
    case Refusal::TooLarge:
        return texts::bundletoolarge;
    case Refusal::NoSpace:
        return texts::bundlenospace;
    case Refusal::Unpacking:
        break;
    }
    return texts::bundleunpacking;
}

std::variant<Plan, Refusal> plan(Kind kind, const Entries &entries, const std::optional<QByteArray> &manifest,
                                 qint64 freespace)
{
    // Checks every entry, also those that would not be unpacked, so a single link or outside path
    // refuses the bundle. As this loop ends before the next begins, Outside wins over Encrypted
    // when both apply.
    for (const ZipArchive::Entry &entry : entries)
        if (!entry.inside || entry.link)
            return Refusal::Outside;
    for (const ZipArchive::Entry &entry : entries)
        if (entry.encrypted)
            return Refusal::Encrypted;
    Plan planned;
    planned.apks = apksof(kind, entries);
    if (planned.apks.isEmpty())
        return Refusal::NoApk;
    // An XAPK without a manifest passes and installs its APKs alone. This must precede sizes(),
    // which counts the OBB files found here.
    if (kind == Kind::Xapk && manifest && !obbsof(entries, *manifest, planned))
        return Refusal::Manifest;
    if (const std::optional<Refusal> refusal = sizes(entries, planned, freespace))
        return *refusal;
    return planned;
}

QString obbtarget(const QString &package, const QString &name)
{
    return QStringLiteral("/sdcard/Android/obb/") + package + QLatin1Char('/') + name;
}

Ran install(const QString &path, Kind kind, Tracker &tracker)
{
    // Private to this user (the folder is made for its owner alone), and removed when this returns.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tarvex-bundle-XXXXXX"));
    ZipArchive zip(path);
    if (!zip.isOpen())
        return refused(Refusal::NotZip);
    if (!folder.isValid())
        return refused(Refusal::Unpacking);
    std::optional<QByteArray> manifest;
    // The manifest is read inside the condition, and only for an XAPK that has one. An optional
    // still empty after the assignment means that the read failed; one left empty without it means
    // that there was no manifest.
    if (const qsizetype entry = fileentry(zip.entries(), QStringLiteral("manifest.json"));
        kind == Kind::Xapk && entry >= 0 && !(manifest = zip.read(entry, manifestlimit)))
        return refused(Refusal::Manifest);
    // Measured on the volume of the temporary folder, which may differ from the bundle's own.
    const auto planned = plan(kind, zip.entries(), manifest, QStorageInfo(folder.path()).bytesAvailable());
    if (const Refusal *refusal = std::get_if<Refusal>(&planned))
        return refused(*refusal);
    const Plan &chosen = std::get<Plan>(planned);
    const Unpacked unpacked = unpack(zip, chosen, folder, tracker);
    if (unpacked.stopped) {
        Ran ran;
        ran.stopped = true;
        return ran;
    }
    if (unpacked.refusal)
        return refused(*unpacked.refusal);
    // Must have finished with the files before it returns, because the folder's destructor then
    // deletes them.
    return installunpacked(unpacked, chosen, path, tracker);
}

} // namespace tarvex::operations::bundle

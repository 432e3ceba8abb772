#pragma once

#include "operations/transfer.h"
#include "platform/ZipArchive.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// App bundles: an app as several APKs in one zip archive (".apks" of bundletool, ".xapk", ".apkm"), installed in
// one session with "install-multiple"; an XAPK's OBB files then go to the phone's OBB folder of its package.
namespace tarvex::operations::bundle {

enum class Kind { Apks, Xapk, Apkm };

// The kind of bundle the file's extension names, in any case; none for anything else (an APK).
std::optional<Kind> kindof(const QString &path);
// The bundles' patterns for the install dialog: each extension in small and capital letters (the dialog's own list
// may tell them apart; a drop takes any case).
QString patterns();

enum class Refusal { NotZip, Outside, Encrypted, NoApk, Manifest, TooLarge, NoSpace, Unpacking };
QString refusaltext(Refusal refusal);

// Unpacked, a bundle may take at most this much.
inline constexpr qint64 unpackedlimit = qint64(8) << 30;

struct Obb
{
    qsizetype entry;
    QString name; // its file name on the phone
    bool operator==(const Obb &) const = default;
};

struct Plan
{
    QList<qsizetype> apks; // the entries installed, in the archive's order
    QList<Obb> obbs;
    QString package;       // an XAPK's package, whose OBB folder takes its OBB files
    qint64 unpacked = 0;   // the bytes written into the temporary folder
};

// What a bundle installs, or why it is refused: a path that leaves the folder or a link, an encrypted entry, no APK,
// an XAPK manifest that cannot be followed, more than the limit or the free space (of the temporary folder) unpacked.
// `manifest` is the XAPK's manifest.json, when it has one.
std::variant<Plan, Refusal> plan(Kind kind, const QList<platform::ZipArchive::Entry> &entries,
                                 const std::optional<QByteArray> &manifest, qint64 freespace);

// Where an XAPK's OBB file goes on the phone.
QString obbtarget(const QString &package, const QString &name);

// The install of a bundle, on the worker: its APKs unpacked into a private temporary folder under plain names,
// "install-multiple", then the OBB files pushed. The folder is removed at the end, whatever happens.
Ran install(const QString &path, Kind kind, Tracker &tracker);

} // namespace tarvex::operations::bundle

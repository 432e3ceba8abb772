#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::platform {

// Reads a zip archive (an app bundle). The one place that knows the zip library. It never writes an entry
// anywhere but into the folder it is given, under a plain name of the caller's (never the entry's own path), and
// checks an entry's size against the folder's free space before it writes, and against what it writes.
class ZipArchive
{
public:
    struct Entry
    {
        QString name;       // the path stored in the archive
        qint64 size = 0;    // unpacked size, as the archive declares it
        bool encrypted = false;
        bool link = false;      // a symbolic link
        bool directory = false; // the name ends with a slash
        bool inside = false;    // the path stays inside the folder it is unpacked into (see staysinside())
    };

    enum class Written {
        Ok,
        Refused, // the entry cannot be written (encrypted, a link, a folder, a path leaving the folder), or the
                 // name given is no plain name
        NoSpace, // larger than the folder's free space
        Failed,  // unreadable, damaged, or holding other than it declares; nothing is left behind
        Stopped, // `going` said stop; nothing is left behind
    };

    // Opens the archive for reading; isOpen() is false when it is no zip archive or cannot be read.
    explicit ZipArchive(const QString &path);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool isOpen() const;
    // In the archive's order.
    const QList<Entry> &entries() const { return m_entries; }

    // The whole of a small entry (at most `limit` bytes), or none when it is larger, unreadable or damaged.
    std::optional<QByteArray> read(qsizetype index, qint64 limit);

    // Writes entry `index` to folder/name, a new file. `going` is asked with the bytes written so far, after each
    // piece; false stops.
    Written extract(qsizetype index, const QString &folder, const QString &name,
                    const std::function<bool(qint64 written)> &going = {});

    // Whether an entry's path, unpacked into a folder, stays inside it: relative, no ".." step, no drive, either
    // separator counted.
    static bool staysinside(const QString &name);
    // Whether `name` is a plain file name the archive writes: ASCII letters, digits, '.', '-' and '_', not
    // starting with a dot.
    static bool plainname(const QString &name);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QList<Entry> m_entries;

    bool openentry(qsizetype index);
};

} // namespace tarvex::platform

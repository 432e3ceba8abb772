#pragma once

// Small zip archives for the bundle suites, written byte by byte (stored entries), so a case can hold exactly the
// entry it is about: an encrypted one, a symbolic link, a path leaving the folder, a size it only declares.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <array>

struct ZipEntry
{
    QString name;
    QByteArray data;
    bool encrypted = false;  // only flagged: the suites never read such an entry
    bool link = false;       // a symbolic link made on Unix, pointing at `data`
    qint64 declared = -1;    // an unpacked size the central directory declares instead (zip64 past 4 GiB)
};

namespace zipfixture {

inline quint32 crc32(const QByteArray &data)
{
    static const auto table = [] {
        std::array<quint32, 256> values{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            values[i] = c;
        }
        return values;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

inline void put(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

inline QByteArray bytes(const QList<ZipEntry> &entries)
{
    QByteArray out, directory;
    for (const ZipEntry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        const quint32 crc = crc32(entry.data);
        const quint16 flags = quint16((entry.encrypted ? 0x1 : 0) | 0x800);
        const quint64 offset = quint64(out.size());
        put(out, 0x04034b50, 4);
        put(out, 20, 2);
        put(out, flags, 2);
        put(out, 0, 2); // stored
        put(out, 0, 4); // time and date
        put(out, crc, 4);
        put(out, quint64(entry.data.size()), 4);
        put(out, quint64(entry.data.size()), 4);
        put(out, quint64(name.size()), 2);
        put(out, 0, 2);
        out += name + entry.data;

        const bool zip64 = entry.declared >= 0xFFFFFFFFLL;
        QByteArray extra;
        if (zip64) {
            put(extra, 0x0001, 2);
            put(extra, 8, 2);
            put(extra, quint64(entry.declared), 8);
        }
        put(directory, 0x02014b50, 4);
        put(directory, (3 << 8) | 45, 2); // made on Unix
        put(directory, zip64 ? 45 : 20, 2);
        put(directory, flags, 2);
        put(directory, 0, 2);
        put(directory, 0, 4);
        put(directory, crc, 4);
        put(directory, quint64(entry.data.size()), 4);
        put(directory, zip64 ? 0xFFFFFFFFu : quint64(entry.declared >= 0 ? entry.declared : entry.data.size()), 4);
        put(directory, quint64(name.size()), 2);
        put(directory, quint64(extra.size()), 2);
        put(directory, 0, 2); // comment
        put(directory, 0, 2); // disk
        put(directory, 0, 2); // internal attributes
        put(directory, quint64(entry.link ? 0120777 : 0100644) << 16, 4);
        put(directory, offset, 4);
        directory += name + extra;
    }
    const quint64 start = quint64(out.size());
    out += directory;
    put(out, 0x06054b50, 4);
    put(out, 0, 4);
    put(out, quint64(entries.size()), 2);
    put(out, quint64(entries.size()), 2);
    put(out, quint64(directory.size()), 4);
    put(out, start, 4);
    put(out, 0, 2);
    return out;
}

inline bool write(const QString &path, const QList<ZipEntry> &entries)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes(entries)) >= 0;
}

} // namespace zipfixture

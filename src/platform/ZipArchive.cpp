/*
 * Lists the entries of a zip archive once, when it is opened, and unpacks single ones later by
 * their index. The constructor walks the directory through minizip, which reads by way of the
 * QFile callbacks, and stores for each entry a description and its position. read() and extract()
 * both go through openentry(), which jumps to that position. The library has one current entry per
 * open archive, so an entry must be closed before the next is opened, and two calls on one object
 * must not overlap.
 */
#include "platform/ZipArchive.h"

#include <QFile>
#include <QStorageInfo>

#include <algorithm>

#include <minizip/unzip.h>

namespace tarvex::platform {

namespace {

// The most that is unpacked in one step; extract() asks whether to go on after each such step.
constexpr qint64 piece = 256 * 1024;
constexpr uLong utf8names = 0x800; // general purpose flag bit 11
constexpr uLong encryptedflag = 0x1;
constexpr uLong unixhost = 3;
constexpr uLong filetype = 0170000;
constexpr uLong linktype = 0120000;

// The archive is read through QFile, so a path in any script opens on every platform.
voidpf openfile(voidpf, const void *path, int)
{
    // The library passes the path through untouched: it is the address of the QString given to
    // unzOpen2_64.
    auto *file = new QFile(*static_cast<const QString *>(path));
    if (file->open(QIODevice::ReadOnly))
        return file;
    delete file;
    return nullptr;
}
uLong readfile(voidpf, voidpf stream, void *buffer, uLong size)
{
    const qint64 read = static_cast<QFile *>(stream)->read(static_cast<char *>(buffer), qint64(size));
    // uLong is unsigned, so a failed read's -1 would look like a huge count; the failure itself
    // can still be asked of fileerror().
    return read < 0 ? 0 : uLong(read);
}
uLong writefile(voidpf, voidpf, const void *, uLong)
{
    return 0; // read only
}
ZPOS64_T tellfile(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<QFile *>(stream)->pos());
}
long seekfile(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *file = static_cast<QFile *>(stream);
    qint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = file->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = file->size();
    return file->seek(base + qint64(offset)) ? 0 : -1;
}
int closefile(voidpf, voidpf stream)
{
    // Ends the QFile made in openfile(); its destructor closes the file.
    delete static_cast<QFile *>(stream);
    return 0;
}
int fileerror(voidpf, voidpf stream)
{
    return static_cast<QFile *>(stream)->error() == QFileDevice::NoError ? 0 : 1;
}

// The unpacked size. Past 4 GiB the directory holds 0xFFFFFFFF and the true size in its zip64 field, which some
// builds of the library (Debian's 1.1 on 64-bit Linux) leave unread: it is read here then.
qint64 unpackedsize(const unz_file_info64 &info, const QByteArray &extra)
{
    ZPOS64_T size = info.uncompressed_size;
    // The extra data is a chain of blocks, each a 2-byte id, a 2-byte length and then its data.
    // The loop ends once the real size has replaced the 0xFFFFFFFF, or when no whole block header
    // is left.
    for (qsizetype at = 0; size == 0xFFFFFFFFu && at + 4 <= extra.size();) {
        const auto field = [&](qsizetype offset, int bytes) {
            quint64 value = 0;
            // Little endian, so it starts at the last byte: 34 12 gives 0x12, then 0x1234.
            for (int i = bytes - 1; i >= 0; --i)
                value = (value << 8) | quint8(extra[offset + i]);
            return value;
        };
        const quint64 id = field(at, 2), length = field(at + 2, 2);
        // The bounds are checked against the bytes at hand as well, since a block may claim more
        // than there is.
        if (id == 0x0001 && length >= 8 && at + 12 <= extra.size())
            size = field(at + 4, 8);
        at += 4 + qsizetype(length);
    }
    // Capped, because a size turned negative would pass both the limit in read() and the free
    // space check in extract().
    return size > ZPOS64_T(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(size);
}

ZipArchive::Entry describe(const unz_file_info64 &info, const QByteArray &rawname, const QByteArray &extra)
{
    ZipArchive::Entry entry;
    // Without the flag each byte becomes one character, so the conversion cannot fail.
    entry.name = (info.flag & utf8names) ? QString::fromUtf8(rawname) : QString::fromLatin1(rawname);
    entry.size = unpackedsize(info, extra);
    entry.encrypted = info.flag & encryptedflag;
    // The upper half of external_fa is a Unix mode only if the entry was made on that host. A mode
    // of 0120777 masked with 0170000 leaves 0120000, a link.
    entry.link = (info.version >> 8) == unixhost && ((info.external_fa >> 16) & filetype) == linktype;
    entry.directory = entry.name.endsWith(QLatin1Char('/')) || entry.name.endsWith(QLatin1Char('\\'));
    // A name with a NUL byte inside reads shorter than it is stored: it is counted as leaving the folder.
    entry.inside = rawname.size() == qsizetype(info.size_filename) && ZipArchive::staysinside(entry.name);
    return entry;
}

bool asciiletter(QChar c)
{
    // QChar::isLetter() would also accept letters of other scripts.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

// Plain string work, no QRegularExpression, here and in the bundle's checks: this runs on workers, and Qt keeps a
// regular expression's JIT stack in a thread_local, whose destructor MinGW runs after the ending thread's TLS block
// has been freed.

struct ZipArchive::Handle
{
    QString path;
    unzFile file = nullptr;
    // In step with m_entries: the same index means the same entry in both.
    QList<unz64_file_pos> positions;
};

ZipArchive::ZipArchive(const QString &path) : m_handle(std::make_unique<Handle>())
{
    m_handle->path = path;
    zlib_filefunc64_def io{openfile, readfile, writefile, tellfile, seekfile, closefile, fileerror, nullptr};
    m_handle->file = unzOpen2_64(&m_handle->path, &io);
    if (!m_handle->file)
        return;
    // Name and extra lengths are 16-bit in the zip format, at most 65535, so the longest name
    // still fits with its closing NUL.
    QByteArray name(65536, Qt::Uninitialized);
    QByteArray extra(65536, Qt::Uninitialized);
    for (int at = unzGoToFirstFile(m_handle->file); at == UNZ_OK; at = unzGoToNextFile(m_handle->file)) {
        unz_file_info64 info{};
        unz64_file_pos position{};
        if (unzGetCurrentFileInfo64(m_handle->file, &info, name.data(), uLong(name.size()), extra.data(),
                                    uLong(extra.size()), nullptr, 0) != UNZ_OK ||
            unzGetFilePos64(m_handle->file, &position) != UNZ_OK) {
            // Cleared as it is closed, so isOpen() turns false and the destructor does not close
            // it again.
            unzClose(std::exchange(m_handle->file, nullptr)); // a damaged directory: no zip archive to read
            m_entries.clear();
            return;
        }
        // The name is copied up to its first NUL; describe() compares that length with the stored
        // one.
        m_entries.append(describe(info, QByteArray(name.constData()),
                                  extra.left(qsizetype(std::min<uLong>(info.size_file_extra, uLong(extra.size()))))));
        m_handle->positions.append(position);
    }
}

ZipArchive::~ZipArchive()
{
    if (m_handle->file)
        unzClose(m_handle->file);
}

bool ZipArchive::isOpen() const
{
    return m_handle->file != nullptr;
}

bool ZipArchive::staysinside(const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "C:x" is refused even without a slash, as Windows resolves it against that drive.
    const bool drive = path.size() >= 2 && asciiletter(path[0]) && path[1] == u':';
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || drive)
        return false;
    // Whole parts are compared: "a\..\b" is refused, while "a..b/c" passes.
    return !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

bool ZipArchive::plainname(const QString &name)
{
    const auto plainchar = [](QChar c) {
        return asciiletter(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
    };
    // No separators and no leading dot, so "..", too, is out and the name put behind a folder
    // stays directly in it.
    return !name.isEmpty() && name.size() <= 100 && name[0] != u'.' &&
           std::all_of(name.begin(), name.end(), plainchar);
}

bool ZipArchive::openentry(qsizetype index)
{
    // The index is tested first because it is used on positions next. Each success needs an
    // unzCloseCurrentFile() from the caller.
    return m_handle->file && index >= 0 && index < m_entries.size() &&
           unzGoToFilePos64(m_handle->file, &m_handle->positions[index]) == UNZ_OK &&
           unzOpenCurrentFile(m_handle->file) == UNZ_OK;
}

std::optional<QByteArray> ZipArchive::read(qsizetype index, qint64 limit)
{
    // The declared size is held against the limit before any memory is taken for it.
    if (index < 0 || index >= m_entries.size() || m_entries[index].size > limit || m_entries[index].encrypted ||
        !openentry(index))
        return std::nullopt;
    const qint64 size = m_entries[index].size;
    QByteArray bytes(size + 1, Qt::Uninitialized); // one more: an entry longer than it says shows itself
    qint64 total = 0;
    int read = 0;
    // For a size of 10 up to 11 bytes are asked for. An honest entry gives 10 and then 0; a longer
    // one brings total to 11, which ends the loop with `read` above 0.
    while (total <= size && (read = unzReadCurrentFile(m_handle->file, bytes.data() + total,
                                                       unsigned(std::min<qint64>(piece, size + 1 - total)))) > 0)
        total += read;
    const bool whole = read == 0 && total == size;
    // Closed whatever `whole` says, or the entry would stay open in the library.
    const bool sound = unzCloseCurrentFile(m_handle->file) == UNZ_OK; // the check sum, once read to the end
    if (!whole || !sound)
        return std::nullopt;
    bytes.truncate(size);
    return bytes;
}

ZipArchive::Written ZipArchive::extract(qsizetype index, const QString &folder, const QString &name,
                                        const std::function<bool(qint64)> &going)
{
    // The file is named by the caller's `name`; the entry's own name never becomes part of the
    // path.
    if (index < 0 || index >= m_entries.size() || !plainname(name))
        return Written::Refused;
    const Entry &entry = m_entries[index];
    if (entry.encrypted || entry.link || entry.directory || !entry.inside)
        return Written::Refused;
    if (entry.size > QStorageInfo(folder).bytesAvailable())
        return Written::NoSpace;
    QFile target(folder + QLatin1Char('/') + name);
    // Opened before the target is created, so a failure here leaves no empty file behind.
    if (!openentry(index))
        return Written::Failed;
    // NewOnly fails on a file that already exists, and returning here keeps that file from the
    // removal at the end.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        unzCloseCurrentFile(m_handle->file);
        return Written::Failed;
    }
    QByteArray buffer(piece, Qt::Uninitialized);
    qint64 total = 0;
    int read = 0;
    Written written = Written::Ok;
    while ((read = unzReadCurrentFile(m_handle->file, buffer.data(), unsigned(buffer.size()))) > 0) {
        total += read;
        // Never more than it declares, whatever its data holds.
        if (total > entry.size || target.write(buffer.constData(), read) != read) {
            written = Written::Failed;
            break;
        }
        if (going && !going(total)) {
            written = Written::Stopped;
            break;
        }
    }
    const bool sound = unzCloseCurrentFile(m_handle->file) == UNZ_OK;
    // After a normal end `read` is 0, or negative for an error. The flush comes into it because
    // QFile buffers writes, so a full disk may show only now.
    if (written == Written::Ok && (read < 0 || total != entry.size || !sound || !target.flush()))
        written = Written::Failed;
    target.close();
    // Whatever was written of a stopped or failed entry is not kept.
    if (written != Written::Ok)
        target.remove();
    return written;
}

} // namespace tarvex::platform

#pragma once

// Helpers shared by the suites of config.json and the history export.

#include "NativeText.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QStringList>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace configtest {

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Lines joined by the platform's line end, with none after the last.
inline QByteArray joinLines(const QList<QByteArray> &lines)
{
    return nativeLineEnds(lines.join('\n'));
}

// The file as a start check writes it, line by line; the classic set differs in line 6.
inline QByteArray defaultFile(bool newgui)
{
    return joinLines({
        "{",
        "    \"Settings\": {",
        "        \"update-bypass\": false,",
        "        \"save-log\": false,",
        "        \"discord-rpc\": true,",
        newgui ? "        \"new-gui\": true" : "        \"new-gui\": false",
        "    },",
        "    \"version\": 2.7",
        "}",
    });
}

inline QByteArray boolText(bool value)
{
    return value ? "true" : "false";
}

// A default set with the four values of a save applied.
inline QByteArray savedFile(bool update, bool log, bool discord, bool gui)
{
    return joinLines({
        "{",
        "    \"Settings\": {",
        "        \"update-bypass\": " + boolText(update) + ",",
        "        \"save-log\": " + boolText(log) + ",",
        "        \"discord-rpc\": " + boolText(discord) + ",",
        "        \"new-gui\": " + boolText(gui),
        "    },",
        "    \"version\": 2.7",
        "}",
    });
}

// Makes `link` a symbolic link to `target` (kept as written, relative or not). Empty when done, else why the
// case cannot be set up here.
inline QString makeSymLink(const QString &target, const QString &link)
{
#ifdef Q_OS_WIN
    Q_UNUSED(target);
    Q_UNUSED(link);
    return QStringLiteral("QFile::link makes shortcuts on Windows, not symbolic links");
#else
    if (!QFile::link(target, link))
        return QStringLiteral("cannot make a symbolic link here");
    return {};
#endif
}

// Permission bits written as octal (0640) and back; the bits of "the current user" are left out.
inline QFile::Permissions unixPermissions(int bits)
{
    const std::array<QFile::Permission, 9> flags{QFile::ExeOther, QFile::WriteOther, QFile::ReadOther,
                                                 QFile::ExeGroup, QFile::WriteGroup, QFile::ReadGroup,
                                                 QFile::ExeOwner, QFile::WriteOwner, QFile::ReadOwner};
    QFile::Permissions permissions;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (bits & (1 << i))
            permissions |= flags[i];
    return permissions;
}
inline int unixBits(QFile::Permissions permissions)
{
    int bits = 0;
    for (int i = 0; i < 9; ++i)
        if (unixPermissions(1 << i) & permissions)
            bits |= 1 << i;
    return bits;
}

// What may stand at config.json besides a settings file: no regular file at all, or one far too big to be one.
enum class OddFile {
    Fifo,        // a named pipe: opening it to read waits for a writer
    DevZeroLink, // a symbolic link to /dev/zero: reading never ends
    Oversize     // the classic default set, padded with blanks to 2 MiB
};

// Makes `kind` at `path`. Empty when done, else why it cannot be made here.
inline QString makeOddFile(OddFile kind, const QString &path)
{
    switch (kind) {
    case OddFile::Fifo:
#ifdef Q_OS_WIN
        return QStringLiteral("Windows has no named pipes in its file system");
#else
        if (mkfifo(QFile::encodeName(path).constData(), 0644) != 0)
            return QStringLiteral("cannot make a FIFO here");
        return {};
#endif
    case OddFile::DevZeroLink:
        if (!QFile::exists(QStringLiteral("/dev/zero")))
            return QStringLiteral("no /dev/zero here");
        return makeSymLink(QStringLiteral("/dev/zero"), path);
    case OddFile::Oversize: {
        QByteArray content = defaultFile(false);
        content += QByteArray(2 * 1024 * 1024 - content.size(), ' ');
        return writeBytes(path, content) ? QString() : QStringLiteral("cannot write 2 MiB here");
    }
    }
    return QStringLiteral("unknown kind");
}

// What a path is, without following a link: "fifo", "link", "file", "other" or "missing".
inline QString entryKind(const QString &path)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("missing");
    return info.isFile() ? QStringLiteral("file") : QStringLiteral("other");
#else
    struct stat status = {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("fifo");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link");
    return S_ISREG(status.st_mode) ? QStringLiteral("file") : QStringLiteral("other");
#endif
}

// While it lives, a reader of `path` that would hang ends instead, so a faulty reader fails the test rather than
// stalling it: after a safety wait a FIFO there is opened for writing (the reader's blocked open then returns),
// and the address space is bounded (except under AddressSanitizer, which needs its own), so an endless read
// fails in its allocation instead of eating the machine's memory. freed() tells whether the FIFO had to be
// opened.
class HangGuard
{
public:
    explicit HangGuard(const QString &path) : m_path(QFile::encodeName(path)), m_thread([this] { watch(); })
    {
#if !defined(Q_OS_WIN) && !defined(__SANITIZE_ADDRESS__)
        long pages = 0;
        if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        m_limited = pages > 0 && getrlimit(RLIMIT_AS, &m_old) == 0;
        if (m_limited) {
            rlimit bounded = m_old;
            bounded.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
            m_limited = setrlimit(RLIMIT_AS, &bounded) == 0;
        }
#endif
    }
    ~HangGuard()
    {
#if !defined(Q_OS_WIN) && !defined(__SANITIZE_ADDRESS__)
        if (m_limited)
            setrlimit(RLIMIT_AS, &m_old);
#endif
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

    bool freed() const { return m_freed; }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::seconds(10), [this] { return m_done; }))
            return;
#ifndef Q_OS_WIN
        // Succeeds only while a reader waits in its open; never blocks.
        while (!m_done) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                m_freed = true;
                return;
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; });
        }
#endif
    }

    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_freed{false};
#if !defined(Q_OS_WIN) && !defined(__SANITIZE_ADDRESS__)
    rlimit m_old{};
    bool m_limited = false;
#endif
    std::thread m_thread;
};

// The issue's file: a member nested 100,000 deep before another member.
inline QByteArray deeplyNested(const QByteArray &before = {})
{
    return "{" + before + R"("Settings": )" + QByteArray(100000, '[') + QByteArray(100000, ']') +
           R"(, "version": 2.7})";
}

// Every entry of the folder, hidden ones, FIFOs and links to nothing included.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

#ifdef Q_OS_WIN
// Windows has no file size limit per process: the full-disk cases skip there.
class NoSpace
{
public:
    bool active() const { return false; }
};
#else
// Makes every write to a regular file fail as on a full disk (EFBIG), for the lifetime of the object.
// Unlike permission bits this holds for root too.
class NoSpace
{
public:
    NoSpace()
    {
        m_ok = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_old;
        none.rlim_cur = 0;
        m_ok = m_ok && setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~NoSpace()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    NoSpace(const NoSpace &) = delete;
    NoSpace &operator=(const NoSpace &) = delete;

    bool active() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};
#endif

// How a file is kept from being written in a failure case.
enum class Blocker {
    ReadOnlyFolder,  // the folder's permission bits forbid writing (no effect for root)
    NoSpace,         // every write fails as on a full disk
    DirectoryInPlace // a directory stands where the file must go
};

// Applies a blocker to `target` in `folder` for the lifetime of the object.
class Block
{
public:
    Block(Blocker blocker, const QString &folder, const QString &target) : m_blocker(blocker), m_folder(folder)
    {
        switch (blocker) {
        case Blocker::ReadOnlyFolder:
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            if (writeBytes(QDir(folder).filePath(QStringLiteral("probe")), "x")) {
                QFile::remove(QDir(folder).filePath(QStringLiteral("probe")));
                m_unavailable = QStringLiteral("permission bits do not stop this user (root) from writing");
            }
            break;
        case Blocker::NoSpace:
            m_noSpace = std::make_unique<NoSpace>();
            if (!m_noSpace->active())
                m_unavailable = QStringLiteral("the file size limit cannot be set here");
            break;
        case Blocker::DirectoryInPlace:
            if (!target.isEmpty())
                QDir().mkpath(target);
            break;
        }
    }
    ~Block()
    {
        m_noSpace.reset();
        if (m_blocker == Blocker::ReadOnlyFolder)
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;

    // Why the blocker has no effect here; empty when it works.
    QString unavailable() const { return m_unavailable; }

private:
    Blocker m_blocker;
    QString m_folder;
    QString m_unavailable;
    std::unique_ptr<NoSpace> m_noSpace;
};

} // namespace configtest

Q_DECLARE_METATYPE(configtest::Blocker)
Q_DECLARE_METATYPE(configtest::OddFile)

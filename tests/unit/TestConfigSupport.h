#pragma once

// Helpers shared by the suites of config.json and the history export.

#include "NativeText.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QStringList>

#include <csignal>
#include <memory>
#ifndef Q_OS_WIN
#include <sys/resource.h>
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

// The issue's file: a member nested 100,000 deep before another member.
inline QByteArray deeplyNested(const QByteArray &before = {})
{
    return "{" + before + R"("Settings": )" + QByteArray(100000, '[') + QByteArray(100000, ']') +
           R"(, "version": 2.7})";
}

inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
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

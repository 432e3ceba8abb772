#pragma once

#ifndef _WIN32 // Unix-domain sockets and /proc: opening a Windows named pipe never waits, a busy one fails at once

// A Discord socket whose listen queue is full: a listener with backlog 0 and one connection waiting in it,
// never accepted. A client that connects to it waits until the listener accepts, which it never does.
// Also how a test tells that a thread has reached such a wait: it sleeps in the kernel.

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class FullListener
{
public:
    explicit FullListener(const QString &path)
    {
        const QByteArray encoded = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (static_cast<size_t>(encoded.size()) >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
        const auto *raw = reinterpret_cast<const sockaddr *>(&address);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listener < 0 || ::bind(m_listener, raw, sizeof(address)) != 0 || ::listen(m_listener, 0) != 0)
            return;
        m_filler = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_filler < 0 || ::connect(m_filler, raw, sizeof(address)) != 0)
            return;
        // Full when one more connect is told to try again.
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        m_full = probe >= 0 && ::connect(probe, raw, sizeof(address)) != 0 && errno == EAGAIN;
        if (probe >= 0)
            ::close(probe);
    }
    ~FullListener()
    {
        for (const int fd : {m_filler, m_listener})
            if (fd >= 0)
                ::close(fd);
    }
    FullListener(const FullListener &) = delete;
    FullListener &operator=(const FullListener &) = delete;

    bool full() const { return m_full; }

private:
    int m_listener = -1;
    int m_filler = -1;
    bool m_full = false;
};

// The ids of this process's threads of that name (a QThread's object name, as the system shows it).
inline QList<int> threadsNamed(const QString &name)
{
    QList<int> ids;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name)
            ids << id.toInt();
    }
    return ids;
}

// True while the thread sleeps in the kernel (state S): blocked in a call, not running on its way to one.
inline bool asleep(int threadId)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(threadId));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')'); // the name in parentheses may hold spaces
    return end >= 0 && line.mid(end + 2, 1) == "S";
}

#endif

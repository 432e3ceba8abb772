#include "rpc/UnixDiscordIpcClient.h"

#include "rpc/DiscordIpcError.h"
#include "rpc/IpcInterrupter.h"
#include "rpc/rpclog.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tarvex::rpc {

namespace {
[[noreturn]] void throwSystemError(int error)
{
    throw std::system_error(error, std::generic_category());
}

// Reads go in pieces of at most this size, so a large announced payload is not allocated before it arrives.
constexpr qsizetype recvChunk = 64 * 1024;

// While the listener's queue is full, the connect is tried again this often.
constexpr int connectRetryMs = 50;

[[noreturn]] void throwReleased()
{
    throw DiscordIpcError(QStringLiteral("Discord pipe released by the program"));
}

void checkInterrupted(const IpcInterrupter *interrupter)
{
    if (interrupter && interrupter->interrupted())
        throwReleased();
}

int wakeDescriptor(const IpcInterrupter *interrupter)
{
    return interrupter ? interrupter->wakeDescriptor() : -1;
}

// Waits until the socket is ready for events (a negative socket: until the timeout), or throws once the
// interrupter has fired. Every blocking step of the client waits here, so interrupt() ends it at once.
void waitFor(int sock, short events, const IpcInterrupter *interrupter, int timeoutMs = -1)
{
    checkInterrupted(interrupter);
    pollfd fds[2] = {{sock, events, 0}, {wakeDescriptor(interrupter), POLLIN, 0}};
    int ready = -1;
    do {
        ready = ::poll(fds, 2, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        throwSystemError(errno);
    if (fds[1].revents != 0)
        throwReleased();
}
} // namespace

UnixDiscordIpcClient::UnixDiscordIpcClient(const QString &clientId, const QProcessEnvironment &environment,
                                           IpcInterrupter *interrupter)
    : DiscordIpcClient(clientId), m_environment(environment), m_interrupter(interrupter)
{
    try {
        connectAndHandshake();
    } catch (...) {
        _close();
        throw;
    }
}

UnixDiscordIpcClient::~UnixDiscordIpcClient()
{
    _close();
}

QString UnixDiscordIpcClient::_get_pipe_pattern(const QProcessEnvironment &environment)
{
    QString directory = QStringLiteral("/tmp");
    for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"}) {
        const QString value = environment.value(QString::fromLatin1(name));
        if (!value.isEmpty()) {
            directory = value;
            break;
        }
    }
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    return directory + QStringLiteral("discord-ipc-{}");
}

void UnixDiscordIpcClient::_connect()
{
    // Non-blocking: every wait is a poll beside the interrupter's descriptor (see waitFor).
    _sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (_sock < 0)
        throwSystemError(errno);
    const int sock = _sock;
    // Without a wake descriptor, shutting the socket down is what wakes a receive or send blocked on it.
    if (m_interrupter && !m_interrupter->attach([sock] { ::shutdown(sock, SHUT_RDWR); }))
        checkInterrupted(m_interrupter); // throws: attach refuses only after an interruption
    const QString pattern = _get_pipe_pattern(m_environment);
    for (int index = 0; index < 10; ++index) {
        const QString path = QString(pattern).replace(QStringLiteral("{}"), QString::number(index));
        if (!QFileInfo::exists(path))
            continue;
        if (connectTo(path)) {
            // An interruption that came while connecting may have found nothing to shut down.
            checkInterrupted(m_interrupter);
            return;
        }
    }
    throw DiscordIpcError(QStringLiteral("Failed to connect to Discord pipe"));
}

bool UnixDiscordIpcClient::connectTo(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    int result = -1;
    int error = ENAMETOOLONG;
    if (static_cast<size_t>(encoded.size()) < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
        for (;;) {
            result = ::connect(_sock, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
            error = errno;
            if (result == 0)
                break;
            if (error == EINTR)
                continue;
            if (error == EAGAIN) {
                // The listener's queue is full: a blocking connect would wait until Discord accepts, so this
                // one does too, trying again until then.
                waitFor(-1, 0, m_interrupter, connectRetryMs);
                continue;
            }
            if (error == EINPROGRESS) {
                waitFor(_sock, POLLOUT, m_interrupter);
                socklen_t length = sizeof(error);
                ::getsockopt(_sock, SOL_SOCKET, SO_ERROR, &error, &length);
                result = error == 0 ? 0 : -1;
            }
            break;
        }
    }
    if (result == 0)
        return true;
    qCCritical(lcRpc, "failed to open '%s': %s", qUtf8Printable(path), qUtf8Printable(qt_error_string(error)));
    return false;
}

void UnixDiscordIpcClient::_write(const QByteArray &data)
{
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t sent =
            ::send(_sock, data.constData() + written, static_cast<size_t>(data.size() - written), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            waitFor(_sock, POLLOUT, m_interrupter); // Discord reads nothing meanwhile: the channel is full
            continue;
        }
        if (sent < 0)
            throwSystemError(errno);
        written += sent;
    }
}

QByteArray UnixDiscordIpcClient::_recv(qsizetype size)
{
    QByteArray buffer(qMin(size, recvChunk), Qt::Uninitialized);
    ssize_t received = -1;
    for (;;) {
        received = ::recv(_sock, buffer.data(), static_cast<size_t>(buffer.size()), 0);
        if (received >= 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            throwSystemError(errno);
        waitFor(_sock, POLLIN, m_interrupter); // nothing has arrived yet
    }
    buffer.truncate(received);
    return buffer;
}

QByteArray UnixDiscordIpcClient::readAvailable(qsizetype size)
{
    QByteArray buffer(size, Qt::Uninitialized);
    ssize_t received = -1;
    do {
        received = ::recv(_sock, buffer.data(), static_cast<size_t>(size), MSG_DONTWAIT);
    } while (received < 0 && errno == EINTR);
    if (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        throwSystemError(errno);
    buffer.truncate(received < 0 ? 0 : received);
    return buffer;
}

void UnixDiscordIpcClient::_close()
{
    if (m_interrupter)
        m_interrupter->detach();
    if (_sock >= 0) {
        ::close(_sock);
        _sock = -1;
    }
}

} // namespace tarvex::rpc

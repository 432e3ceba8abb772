#include "FakeDiscordServer.h"
#include "IpcFrames.h"

#include <QFile>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr int pollMs = 20;

sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    Q_ASSERT(static_cast<size_t>(encoded.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return address;
}

void writeAll(int socket, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t sent =
            ::send(socket, bytes.constData() + written, static_cast<size_t>(bytes.size() - written), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            return;
        written += sent;
    }
}

bool readable(int socket)
{
    pollfd entry{socket, POLLIN, 0};
    return ::poll(&entry, 1, pollMs) > 0;
}
} // namespace

struct FakeDiscordServer::State
{
    mutable std::mutex mutex;
    int connections = 0;
    QList<Frame> frames;
    QByteArray received;
    bool clientClosed = false;
    qint64 connectedAtMs = -1;
    int answersSent = 0;
    int answersHeldBack = 0;
    bool choked = false;
};

FakeDiscordServer::FakeDiscordServer(const QString &directory, int index, Handshake handshake)
    : m_path(directory + QStringLiteral("/discord-ipc-") + QString::number(index)), m_handshake(handshake),
      m_state(std::make_unique<State>())
{
    m_clock.start();
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(m_path);
    const bool listening = m_listener >= 0 &&
                           ::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 &&
                           ::listen(m_listener, 4) == 0;
    Q_ASSERT(listening);
    Q_UNUSED(listening);
    m_thread.reset(QThread::create([this] { serve(); }));
    m_thread->setObjectName(QStringLiteral("FakeDiscordServer"));
    m_thread->start();
}

FakeDiscordServer::~FakeDiscordServer()
{
    m_stop = true;
    m_thread->wait();
    ::close(m_listener);
    QFile::remove(m_path);
}

QByteArray FakeDiscordServer::readyPayload()
{
    return QByteArrayLiteral(R"({"cmd":"DISPATCH","data":{"v":1,"config":{"cdn_host":"cdn.example","api_endpoint":)"
                             R"("//example/api","environment":"production"},"user":{"id":"1","username":"someone",)"
                             R"("avatar":null}},"evt":"READY","nonce":null})");
}

void FakeDiscordServer::serve()
{
    while (!m_stop) {
        if (!readable(m_listener))
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        {
            std::lock_guard lock(m_state->mutex);
            ++m_state->connections;
            m_state->clientClosed = false;
            m_state->connectedAtMs = m_clock.elapsed();
        }
        serveClient(client);
        ::close(client);
    }
}

void FakeDiscordServer::serveClient(int client)
{
    QByteArray pending;
    while (!m_stop) {
        if (!readable(client))
            continue;
        char buffer[65536];
        const ssize_t count = ::recv(client, buffer, sizeof(buffer), 0);
        if (count <= 0) {
            std::lock_guard lock(m_state->mutex);
            m_state->clientClosed = true;
            return;
        }
        {
            std::lock_guard lock(m_state->mutex);
            m_state->received.append(buffer, count);
        }
        pending.append(buffer, count);
        if (!takeFrames(client, pending))
            return;
    }
}

// Records and answers every complete frame at the front of pending; false once the server has hung up.
bool FakeDiscordServer::takeFrames(int client, QByteArray &pending)
{
    while (pending.size() >= 8) {
        const quint32 length = qFromLittleEndian<quint32>(pending.constData() + 4);
        if (pending.size() < 8 + static_cast<qsizetype>(length))
            return true;
        Frame received{qFromLittleEndian<quint32>(pending.constData()), pending.mid(8, length), m_clock.elapsed()};
        pending.remove(0, 8 + length);
        {
            std::lock_guard lock(m_state->mutex);
            m_state->frames.append(received);
        }
        if (received.opcode == 0) {
            answerHandshake(client);
            if (m_handshake == Handshake::EndMidFrame)
                return false;
        } else {
            answer(client, received);
        }
    }
    return true;
}

void FakeDiscordServer::answerHandshake(int client)
{
    switch (m_handshake) {
    case Handshake::Ready:
        writeAll(client, ipcframe(1, readyPayload()));
        break;
    case Handshake::ReadyByteByByte:
        for (const char byte : ipcframe(1, readyPayload())) {
            writeAll(client, QByteArray(1, byte));
            QThread::msleep(1);
        }
        break;
    case Handshake::NotReady:
        writeAll(client, ipcframe(1, QByteArrayLiteral(R"({"cmd":"DISPATCH","evt":"ERROR","data":{"code":4000}})")));
        break;
    case Handshake::Close:
        writeAll(client, ipcframe(2, QByteArrayLiteral(R"({"code":4000,"message":"Invalid Client ID"})")));
        break;
    case Handshake::EndMidFrame:
        writeAll(client, ipcframe(1, readyPayload()).left(20));
        break;
    case Handshake::Oversized:
        writeAll(client, ipcheader(1, 16 * 1024 * 1024 + 1));
        break;
    case Handshake::Silent:
        break;
    }
}

void FakeDiscordServer::answer(int client, const Frame &received)
{
    const qsizetype size = m_answerBytes;
    if (received.opcode != 1 || size == 0)
        return;
    const QByteArray payload = QByteArrayLiteral(R"({"cmd":"SET_ACTIVITY","data":{"pad":")") + QByteArray(size, 'x') +
                               QByteArrayLiteral(R"("},"evt":null})");
    const QByteArray answer = ipcframe(1, payload);
    std::lock_guard lock(m_state->mutex);
    // Once the channel was full (the client has not been reading), nothing more is answered, so the framing
    // stays whole; every later answer counts as held back.
    const ssize_t sent = m_state->choked ? 0
                                         : ::send(client, answer.constData(), static_cast<size_t>(answer.size()),
                                                  MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent == answer.size()) {
        ++m_state->answersSent;
        return;
    }
    m_state->choked = true;
    ++m_state->answersHeldBack;
}

int FakeDiscordServer::connections() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->connections;
}

QList<FakeDiscordServer::Frame> FakeDiscordServer::frames() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->frames;
}

QByteArray FakeDiscordServer::received() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->received;
}

bool FakeDiscordServer::clientClosed() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->clientClosed;
}

qint64 FakeDiscordServer::connectedAtMs() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->connectedAtMs;
}

int FakeDiscordServer::answersSent() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->answersSent;
}

int FakeDiscordServer::answersHeldBack() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->answersHeldBack;
}

void makeStaleSocket(const QString &path)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    const bool bound = ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    Q_ASSERT(bound);
    Q_UNUSED(bound);
    ::close(socket);
}

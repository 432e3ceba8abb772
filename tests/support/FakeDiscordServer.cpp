/*
 * Plays the server end of Discord's local IPC channel for tests, over a named pipe on Windows and
 * a Unix socket elsewhere. Two sets of helpers with the same signatures hide that difference, so
 * the class below them is free of platform code. A thread of its own accepts one client at a time,
 * splits what arrives into frames, records them and answers as the chosen Handshake says. The
 * test's thread reads the records through getters, which share one mutex with the server thread.
 * Waits on an idle channel are short polls, so that a stop request is noticed soon.
 */
#include "FakeDiscordServer.h"
#include "IpcFrames.h"

#include <QFile>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {
constexpr int pollMs = 20;
// Serves as the size of the read buffer and as the size asked for each direction of the Windows
// pipe.
constexpr qsizetype bufferSize = 65536;

#ifdef Q_OS_WIN
using Channel = qintptr;

HANDLE handleOf(Channel channel)
{
    return reinterpret_cast<HANDLE>(channel);
}

// One overlapped read or write, waited for; the bytes moved, or -1 when it failed (0 from a read: the client
// has gone). With wait false, an operation that cannot finish at once is cancelled and counts what it moved.
qint64 transfer(Channel channel, bool write, void *data, qsizetype size, bool wait = true)
{
    const HANDLE handle = handleOf(channel);
    OVERLAPPED overlapped{};
    // The pipe is opened for overlapped use, so each operation needs its own OVERLAPPED; the
    // manual-reset event lets its result be asked for more than once.
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD count = 0;
    const BOOL started = write ? WriteFile(handle, data, static_cast<DWORD>(size), nullptr, &overlapped)
                               : ReadFile(handle, data, static_cast<DWORD>(size), nullptr, &overlapped);
    qint64 result = -1;
    if (started || GetLastError() == ERROR_IO_PENDING) {
        if (!wait && !GetOverlappedResult(handle, &overlapped, &count, FALSE))
            CancelIoEx(handle, &overlapped);
        // Waits even after a cancel, because the system may use the OVERLAPPED and the buffer
        // until the operation has really ended. An aborted operation is no failure here: its count
        // tells how much got through.
        if (GetOverlappedResult(handle, &overlapped, &count, TRUE) || GetLastError() == ERROR_OPERATION_ABORTED)
            result = count;
    } else if (!write && GetLastError() == ERROR_BROKEN_PIPE) {
        result = 0;
    }
    CloseHandle(overlapped.hEvent);
    return result;
}

void writeAll(Channel channel, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 sent =
            transfer(channel, true, const_cast<char *>(bytes.constData()) + written, bytes.size() - written);
        if (sent <= 0)
            return;
        written += sent;
    }
}

// Bytes have arrived, or the client has gone (the read then tells which).
bool readable(Channel channel)
{
    DWORD available = 0;
    // A failing peek counts as readable too, so that the caller goes on to the read and finds out
    // there that the client has gone.
    if (!PeekNamedPipe(handleOf(channel), nullptr, 0, nullptr, &available, nullptr) || available > 0)
        return true;
    // A peek returns at once, unlike poll() on the Unix side, so this pause of 5 ms (20 / 4) keeps
    // the caller's loop from spinning.
    Sleep(pollMs / 4);
    return false;
}

qint64 receive(Channel channel, char *buffer, qsizetype size)
{
    return transfer(channel, false, buffer, size);
}

qint64 sendNow(Channel channel, const QByteArray &bytes)
{
    return transfer(channel, true, const_cast<char *>(bytes.constData()), bytes.size(), false);
}

QString channelPath(const QString &, int index)
{
    // Pipe names are global to the machine, so the directory is ignored and only the index tells
    // servers apart.
    return QStringLiteral("\\\\?\\pipe\\discord-ipc-") + QString::number(index);
}

Channel listenAt(const QString &path)
{
    const HANDLE pipe = CreateNamedPipeW(reinterpret_cast<const wchar_t *>(path.utf16()),
                                         PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                         PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES,
                                         bufferSize, bufferSize, 0, nullptr);
    Q_ASSERT(pipe != INVALID_HANDLE_VALUE);
    return reinterpret_cast<Channel>(pipe);
}

// Waits for a client on the listening pipe instance; -1 when stop was asked first. A connected instance is
// handed out, and a fresh one listens in its place, so a second client finds the pipe while the first is served.
Channel acceptFrom(Channel &listener, const QString &path, const std::atomic<bool> &stop)
{
    const HANDLE pipe = handleOf(listener);
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A client may connect between the pipe's creation and this call; ERROR_PIPE_CONNECTED reports
    // that and counts as success.
    bool connected = ConnectNamedPipe(pipe, &overlapped) || GetLastError() == ERROR_PIPE_CONNECTED;
    if (!connected && GetLastError() == ERROR_IO_PENDING) {
        while (!stop && !connected)
            connected = WaitForSingleObject(overlapped.hEvent, pollMs) == WAIT_OBJECT_0;
        DWORD ignored = 0;
        if (!connected)
            CancelIoEx(pipe, &overlapped);
        // The result call stands left of && so that it also runs after a cancel: it waits until
        // the system is done with the OVERLAPPED on this stack.
        connected = GetOverlappedResult(pipe, &overlapped, &ignored, TRUE) && connected;
    }
    CloseHandle(overlapped.hEvent);
    if (!connected)
        return -1;
    const Channel client = listener;
    listener = listenAt(path);
    return client;
}

void closeChannel(Channel channel)
{
    DisconnectNamedPipe(handleOf(channel));
    CloseHandle(handleOf(channel));
}

// The pipe's name goes away with its last handle, so there is no file to remove.
void removePath(const QString &) {}
#else
using Channel = qintptr;

sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // Strictly less, so that at least one byte of the zeroed array remains as the terminating NUL.
    Q_ASSERT(static_cast<size_t>(encoded.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return address;
}

int fd(Channel channel)
{
    return static_cast<int>(channel);
}

void writeAll(Channel channel, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a client that has gone fail with an error; otherwise
        // SIGPIPE would end the test process.
        const ssize_t sent = ::send(fd(channel), bytes.constData() + written,
                                    static_cast<size_t>(bytes.size() - written), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            return;
        written += sent;
    }
}

bool readable(Channel channel)
{
    pollfd entry{fd(channel), POLLIN, 0};
    // A hang-up also makes poll() return a positive count, and the read that follows then gives 0.
    // A timeout after 20 ms gives false, which lets the caller look at its stop flag.
    return ::poll(&entry, 1, pollMs) > 0;
}

qint64 receive(Channel channel, char *buffer, qsizetype size)
{
    return ::recv(fd(channel), buffer, static_cast<size_t>(size), 0);
}

qint64 sendNow(Channel channel, const QByteArray &bytes)
{
    return ::send(fd(channel), bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
}

QString channelPath(const QString &directory, int index)
{
    return directory + QStringLiteral("/discord-ipc-") + QString::number(index);
}

Channel listenAt(const QString &path)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    // bind() creates the socket file and fails if the path already exists, so the directory must
    // not hold a leftover of the same index.
    const bool listening = listener >= 0 &&
                           ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 &&
                           ::listen(listener, 4) == 0;
    Q_ASSERT(listening);
    Q_UNUSED(listening);
    return listener;
}

Channel acceptFrom(Channel &listener, const QString &, const std::atomic<bool> &stop)
{
    while (!stop) {
        // On a listening socket, readable means that a client is waiting, so accept4() is not
        // entered without one and a stop is not held up.
        if (readable(listener))
            return ::accept4(fd(listener), nullptr, nullptr, SOCK_CLOEXEC);
    }
    return -1;
}

void closeChannel(Channel channel)
{
    ::close(fd(channel));
}

void removePath(const QString &path)
{
    // Closing a Unix socket leaves its file behind; without this a later server could not bind the
    // same path.
    QFile::remove(path);
}
#endif
} // namespace

// Everything the server thread writes and the getters read; each access holds the mutex.
struct FakeDiscordServer::State
{
    mutable std::mutex mutex;
    int connections = 0;
    QList<Frame> frames;
    QByteArray received;
    bool clientClosed = false;
    // Milliseconds on the server's clock, which starts in the constructor; -1 until a client has
    // connected, then the time of the latest connection.
    qint64 connectedAtMs = -1;
    int answersSent = 0;
    int answersHeldBack = 0;
    // Set by the first answer that did not fit whole; nothing resets it, a new connection
    // included.
    bool choked = false;
};

FakeDiscordServer::FakeDiscordServer(const QString &directory, int index, Handshake handshake)
    : m_path(channelPath(directory, index)), m_handshake(handshake), m_state(std::make_unique<State>())
{
    m_clock.start();
    // The channel listens before the thread starts, so a client can connect as soon as the
    // constructor returns, even if serve() is not running yet.
    m_listener = listenAt(m_path);
    m_thread.reset(QThread::create([this] { serve(); }));
    m_thread->setObjectName(QStringLiteral("FakeDiscordServer"));
    m_thread->start();
}

FakeDiscordServer::~FakeDiscordServer()
{
    // The order matters: the thread uses m_listener, and on Windows replaces it, until it has
    // ended. Only after the wait may the listener be closed and its path removed.
    m_stop = true;
    m_thread->wait();
    closeChannel(m_listener);
    removePath(m_path);
}

QByteArray FakeDiscordServer::readyPayload()
{
    // The raw strings join into one JSON object without spaces or line breaks between the pieces.
    return QByteArrayLiteral(R"({"cmd":"DISPATCH","data":{"v":1,"config":{"cdn_host":"cdn.example","api_endpoint":)"
                             R"("//example/api","environment":"production"},"user":{"id":"1","username":"someone",)"
                             R"("avatar":null}},"evt":"READY","nonce":null})");
}

void FakeDiscordServer::serve()
{
    while (!m_stop) {
        const Channel client = acceptFrom(m_listener, m_path, m_stop);
        if (client < 0)
            continue;
        {
            // The lock covers only the bookkeeping; held during serveClient() it would block the
            // getters for as long as the client stays.
            std::lock_guard lock(m_state->mutex);
            ++m_state->connections;
            m_state->clientClosed = false;
            m_state->connectedAtMs = m_clock.elapsed();
        }
        serveClient(client);
        closeChannel(client);
    }
}

void FakeDiscordServer::serveClient(Channel client)
{
    // Carries an incomplete frame from one read to the next; a new client starts with an empty
    // one.
    QByteArray pending;
    while (!m_stop) {
        if (!readable(client))
            continue;
        char buffer[bufferSize];
        const qint64 count = receive(client, buffer, bufferSize);
        // An end of stream and a read error are treated alike. When the server itself hangs up or
        // is stopped, clientClosed stays false.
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
bool FakeDiscordServer::takeFrames(Channel client, QByteArray &pending)
{
    while (pending.size() >= 8) {
        // The header is 8 bytes: opcode, then payload length, both 32-bit little-endian. With a
        // length of 20 the frame is complete at 28 bytes; if 30 are pending, the last 2 stay for
        // the next round.
        const quint32 length = qFromLittleEndian<quint32>(pending.constData() + 4);
        if (pending.size() < 8 + static_cast<qsizetype>(length))
            return true;
        Frame received{qFromLittleEndian<quint32>(pending.constData()), pending.mid(8, length), m_clock.elapsed()};
        pending.remove(0, 8 + length);
        {
            // Recorded before it is answered, so a test that has seen the answer also finds the
            // frame in frames().
            std::lock_guard lock(m_state->mutex);
            m_state->frames.append(received);
        }
        if (received.opcode == 0) {
            answerHandshake(client);
            // False makes serveClient() return, and serve() then closes the channel in the middle
            // of the frame just begun.
            if (m_handshake == Handshake::EndMidFrame)
                return false;
        } else {
            answer(client, received);
        }
    }
    return true;
}

void FakeDiscordServer::answerHandshake(Channel client)
{
    switch (m_handshake) {
    case Handshake::Ready:
        writeAll(client, ipcframe(1, readyPayload()));
        break;
    case Handshake::ReadyByteByByte:
        // Each byte is a write of its own, 1 ms apart, so the client has to cope with a header or
        // payload that arrives in pieces.
        for (const char single : ipcframe(1, readyPayload())) {
            writeAll(client, QByteArray(1, single));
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
        // Announces 16777217 bytes, one more than 16 MiB, and sends no payload; a client that
        // waited for it would wait in vain.
        writeAll(client, ipcheader(1, 16 * 1024 * 1024 + 1));
        break;
    // The connection stays open without a reply, and later frames are still recorded.
    case Handshake::Silent:
        break;
    }
}

void FakeDiscordServer::answer(Channel client, const Frame &received)
{
    // Read once, so that the check and the padding below use the same value. Zero means that
    // frames are recorded but not answered.
    const qsizetype size = m_answerBytes;
    if (received.opcode != 1 || size == 0)
        return;
    const QByteArray payload = QByteArrayLiteral(R"({"cmd":"SET_ACTIVITY","data":{"pad":")") + QByteArray(size, 'x') +
                               QByteArrayLiteral(R"("},"evt":null})");
    const QByteArray answer = ipcframe(1, payload);
    std::lock_guard lock(m_state->mutex);
    // Once the channel was full (the client has not been reading), nothing more is answered, so the framing
    // stays whole; every later answer counts as held back.
    const qint64 sent = m_state->choked ? 0 : sendNow(client, answer);
    // Anything short of the whole answer counts as held back: if 150 of 200 bytes fit, choked is
    // set and answersHeldBack rises by one. The send does not wait, so the mutex is not held for a
    // slow client.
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
    // Returns a copy taken under the lock, which the caller can go through while the server thread
    // appends more.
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

#ifndef Q_OS_WIN
// Binds without listening and closes at once. The file stays, as after a server that ended without
// cleaning up, and a connection to it is refused.
void makeStaleSocket(const QString &path)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    const bool bound = ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    Q_ASSERT(bound);
    Q_UNUSED(bound);
    ::close(socket);
}
#endif

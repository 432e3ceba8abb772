/*
 * Exchanges framed JSON messages over a channel that a platform subclass opens, reads, writes and
 * releases. connectAndHandshake() has to succeed before other messages are sent. send() passes a
 * whole frame to _write(), while recv() reads a header and then as many bytes as it announces.
 * Both ways of reading share m_unread: dropAnswers() leaves an incomplete frame there, and
 * _recv_exactly() uses it up before asking the channel for more, so reading stays aligned to
 * frames.
 */
#include "rpc/DiscordIpcClient.h"

#include "rpc/DiscordIpcError.h"
#include "rpc/rpclog.h"

#ifdef Q_OS_WIN
#include "rpc/WinDiscordIpcClient.h"
#else
#include "rpc/UnixDiscordIpcClient.h"
#endif

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QUuid>

#include <stdexcept>

namespace tarvex::rpc {

namespace {
using Json = platform::json::Json;

// Reads of answers that are dropped go in pieces of this size.
constexpr qsizetype dropChunk = 64 * 1024;

bool isReady(const DiscordIpcClient::Message &answer)
{
    if (answer.opcode != OP_FRAME || !answer.payload.is_object())
        return false;
    // A missing key yields null, which equals neither string, so an incomplete answer counts as
    // not ready.
    return answer.payload.value("cmd", Json()) == "DISPATCH" && answer.payload.value("evt", Json()) == "READY";
}
} // namespace

DiscordIpcClient::Scope::~Scope()
{
    try {
        m_client.exit();
    } catch (const std::exception &) {
        // A destructor cannot pass the error on; the channel is released all the same.
    }
}

std::unique_ptr<DiscordIpcClient> DiscordIpcClient::for_platform(const QString &client_id, Platform platform,
                                                                 IpcInterrupter *interrupter)
{
#ifdef Q_OS_WIN
    if (platform == Platform::Windows)
        return std::make_unique<WinDiscordIpcClient>(client_id, interrupter);
#else
    if (platform == Platform::Unix)
        return std::make_unique<UnixDiscordIpcClient>(client_id, QProcessEnvironment::systemEnvironment(), interrupter);
#endif
    // The other platform's channel cannot exist on this system.
    throw DiscordIpcError(QStringLiteral("Failed to connect to Discord pipe"));
}

void DiscordIpcClient::connectAndHandshake()
{
    // The handshake needs the open channel, and the record is written only when both steps have
    // passed without throwing.
    _connect();
    _do_handshake();
    qCInfo(lcRpc, "connected via ID %s", qUtf8Printable(client_id));
}

void DiscordIpcClient::_do_handshake()
{
    Json handshake = Json::object();
    handshake["v"] = 1;
    handshake["client_id"] = platform::json::str(client_id);
    const Message answer = send_recv(handshake, OP_HANDSHAKE);
    if (isReady(answer))
        return;
    // The other side has ended the exchange, so the channel is released before the error goes out.
    // If close() throws, its error replaces the one below.
    if (answer.opcode == OP_CLOSE)
        close();
    throw std::runtime_error(compactJson(answer.payload).toStdString());
}

FrameHeader DiscordIpcClient::_recv_header()
{
    return decodeHeader(_recv_exactly(headerSize));
}

QByteArray DiscordIpcClient::_recv_exactly(qsizetype size)
{
    // Bytes read ahead come first: with 3 of them kept and 8 wanted, _recv() is asked for 5. A
    // size of 0 returns empty without touching the channel.
    QByteArray buffer = m_unread.left(size);
    m_unread.remove(0, buffer.size());
    while (buffer.size() < size) {
        const QByteArray chunk = _recv(size - buffer.size());
        if (chunk.isEmpty())
            throw DiscordIpcError(
                QStringLiteral("Discord pipe ended after %1 of %2 bytes").arg(buffer.size()).arg(size));
        buffer += chunk;
    }
    return buffer;
}

void DiscordIpcClient::close()
{
    qCWarning(lcRpc, "closing connection");
    try {
        send(Json::object(), OP_CLOSE);
    } catch (...) {
        // Released before the error is passed on, so the channel does not stay open when the Close
        // message fails.
        _close();
        throw;
    }
    _close();
}

DiscordIpcClient::Message DiscordIpcClient::send_recv(const Json &data, quint32 op)
{
    send(data, op);
    return recv();
}

void DiscordIpcClient::send(const Json &data, quint32 op)
{
    const QByteArray frame = encodeFrame(op, data);
    // Skips the header to log the payload alone; QByteArray's closing zero byte ends the text.
    qCDebug(lcRpc, "sending %s", frame.constData() + headerSize);
    // Header and payload in one write: some servers drop a client whose frame arrives in two pieces.
    _write(frame);
}

DiscordIpcClient::Message DiscordIpcClient::recv()
{
    const FrameHeader header = _recv_header();
    // The payload is taken off the stream in full before it is decoded, so the next read begins at
    // the next header.
    Message message{header.opcode, decodePayload(_recv_exactly(header.length))};
    qCDebug(lcRpc, "received %s", compactJson(message.payload).constData());
    return message;
}

void DiscordIpcClient::set_activity(const Json &activity)
{
    dropAnswers();
    Json args = Json::object();
    args["pid"] = QCoreApplication::applicationPid();
    args["activity"] = activity;
    Json message = Json::object();
    message["cmd"] = "SET_ACTIVITY";
    message["args"] = std::move(args);
    // New for each message. The answer is not awaited here; a later call drops it.
    message["nonce"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    send(message);
}

void DiscordIpcClient::dropAnswers()
{
    for (QByteArray chunk = readAvailable(dropChunk); !chunk.isEmpty(); chunk = readAvailable(dropChunk)) {
        m_unread += chunk;
        // One chunk may hold several frames, so whole ones are removed until too little is left
        // for a header.
        while (m_unread.size() >= headerSize) {
            const qsizetype frameSize = headerSize + decodeHeader(m_unread).length;
            // A frame announcing 100 bytes stays until headerSize + 100 have arrived; the part
            // kept is completed by the next chunk, a later call or _recv_exactly().
            if (m_unread.size() < frameSize)
                break;
            m_unread.remove(0, frameSize);
        }
    }
}

} // namespace tarvex::rpc

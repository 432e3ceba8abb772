#pragma once

#include "platform/Json.h"
#include "rpc/framecodec.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace tarvex::rpc {

class IpcInterrupter;

enum class Platform { Windows, Unix };

constexpr Platform currentPlatform()
{
#ifdef Q_OS_WIN
    return Platform::Windows;
#else
    return Platform::Unix;
#endif
}

// A blocking client of the local IPC channel of a running Discord desktop client. A constructed client is
// connected and past its handshake; it belongs to the thread that constructed it. Destroying it without
// close() releases the channel without a Close message.
class DiscordIpcClient
{
public:
    using Json = platform::json::Json;

    struct Message
    {
        quint32 opcode = 0;
        Json payload;
    };

    // Leaving the scope closes the client (errors of the Close message are dropped there).
    class Scope
    {
    public:
        explicit Scope(DiscordIpcClient &client) : m_client(client) {}
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        DiscordIpcClient &client() const { return m_client; }

    private:
        DiscordIpcClient &m_client;
    };

    virtual ~DiscordIpcClient() = default;
    DiscordIpcClient(const DiscordIpcClient &) = delete;
    DiscordIpcClient &operator=(const DiscordIpcClient &) = delete;

    // A WinDiscordIpcClient on Windows, a UnixDiscordIpcClient elsewhere. The interrupter, when given, can
    // release the client from another thread while it connects, shakes hands or sends.
    static std::unique_ptr<DiscordIpcClient> for_platform(const QString &client_id,
                                                          Platform platform = currentPlatform(),
                                                          IpcInterrupter *interrupter = nullptr);

    // Sends the Close message, then releases the channel, also when sending failed (the error then goes on).
    void close();

    // Scope entry yields the client itself; scope exit closes it.
    [[nodiscard]] Scope enter() { return Scope(*this); }
    void exit() { close(); }

    Message send_recv(const Json &data, quint32 op = OP_FRAME);
    void send(const Json &data, quint32 op = OP_FRAME);
    Message recv();
    // Sends one SET_ACTIVITY message. Answers that have arrived meanwhile are read and dropped first,
    // without blocking, so the channel never fills however long the client publishes.
    void set_activity(const Json &activity);

    const QString client_id;

protected:
    explicit DiscordIpcClient(const QString &clientId) : client_id(clientId) {}
    // Construction proper, run by each platform client at the end of its constructor: _connect, then
    // _do_handshake, then the "connected" record.
    void connectAndHandshake();

    virtual void _connect() = 0;
    void _do_handshake();
    virtual void _write(const QByteArray &data) = 0;
    // Up to size bytes, blocking until at least one arrives; empty at the end of the stream.
    virtual QByteArray _recv(qsizetype size) = 0;
    FrameHeader _recv_header();
    // Exactly size bytes; DiscordIpcError when the stream ends first.
    QByteArray _recv_exactly(qsizetype size);
    virtual void _close() = 0;
    // Whatever has already arrived, without blocking (at most size bytes); empty when nothing has.
    virtual QByteArray readAvailable(qsizetype size) = 0;

private:
    void dropAnswers();

    // Bytes read ahead by dropAnswers() that belong to a frame not yet complete.
    QByteArray m_unread;
};

} // namespace tarvex::rpc

#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class QThread;

// Stands in for the Discord desktop client: a Unix-domain socket server at <directory>/discord-ipc-<index>
// (on Windows the named pipe \\?\pipe\discord-ipc-<index>, and the directory is not used), serving one
// connection at a time on a thread of its own. It answers the handshake as told and records
// every frame and byte the client sends. Its framing is its own, independent of the client's code.
class FakeDiscordServer
{
public:
    enum class Handshake {
        Ready,           // the READY dispatch in one write
        ReadyByteByByte, // the READY dispatch one byte per write
        NotReady,        // an OP_FRAME answer that is not READY
        Close,           // a Close frame, then it reads on until the client lets go
        EndMidFrame,     // half a frame, then it hangs up
        Oversized,       // a header announcing more than 16 MiB, then nothing
        Silent,          // never answers
    };

    struct Frame
    {
        quint32 opcode = 0;
        QByteArray payload;
        qint64 atMs = 0; // since the server was created
    };

    explicit FakeDiscordServer(const QString &directory, int index = 0, Handshake handshake = Handshake::Ready);
    ~FakeDiscordServer();
    FakeDiscordServer(const FakeDiscordServer &) = delete;
    FakeDiscordServer &operator=(const FakeDiscordServer &) = delete;

    QString path() const { return m_path; }
    static QByteArray readyPayload();
    // Answers every SET_ACTIVITY with a frame of about this many bytes, never waiting for room in the channel.
    void answerActivities(qsizetype bytes) { m_answerBytes = bytes; }

    int connections() const;
    QList<Frame> frames() const;  // every complete frame received, in order
    QByteArray received() const;  // every byte received, in order
    bool clientClosed() const;    // the client let go of its last connection
    qint64 connectedAtMs() const; // when the last connection was accepted
    int answersSent() const;
    int answersHeldBack() const; // answers that did not fit into the channel at once
    qint64 elapsedMs() const { return m_clock.elapsed(); }

private:
    struct State;
    void serve();
    // A socket descriptor, or a pipe HANDLE on Windows.
    using Channel = qintptr;
    void serveClient(Channel client);
    bool takeFrames(Channel client, QByteArray &pending);
    void answer(Channel client, const Frame &frame);
    void answerHandshake(Channel client);

    QString m_path;
    Handshake m_handshake;
    std::atomic<qsizetype> m_answerBytes{0};
    std::atomic<bool> m_stop{false};
    Channel m_listener = -1; // on Windows: the pipe instance the next client connects to
    QElapsedTimer m_clock;
    std::unique_ptr<State> m_state;
    std::unique_ptr<QThread> m_thread;
};

#ifndef Q_OS_WIN
// A socket file with nobody listening: connecting to it is refused.
void makeStaleSocket(const QString &path);
#endif

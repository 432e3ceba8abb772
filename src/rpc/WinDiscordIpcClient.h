#pragma once

#include "rpc/DiscordIpcClient.h"

namespace tarvex::rpc {

// The client over a Windows named pipe, opened as a byte stream: \\?\pipe\discord-ipc-0 to -9. Every read
// and write is overlapped and waits beside the interrupter's event, so a silent peer never holds it at exit.
class WinDiscordIpcClient : public DiscordIpcClient
{
public:
    static constexpr const char *_pipe_pattern = R"(\\?\pipe\discord-ipc-{})";

    // Connects and shakes hands, or throws.
    explicit WinDiscordIpcClient(const QString &clientId, IpcInterrupter *interrupter = nullptr);
    ~WinDiscordIpcClient() override;

protected:
    void _connect() override;
    void _write(const QByteArray &data) override;
    QByteArray _recv(qsizetype size) override;
    void _close() override;
    QByteArray readAvailable(qsizetype size) override;

private:
    void *_f = nullptr;       // HANDLE of the pipe, opened for overlapped I/O
    void *m_ioEvent = nullptr; // HANDLE of the event its reads and writes signal
    IpcInterrupter *m_interrupter;
};

} // namespace tarvex::rpc

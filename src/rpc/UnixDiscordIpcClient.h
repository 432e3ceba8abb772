#pragma once

#include "rpc/DiscordIpcClient.h"

#include <QProcessEnvironment>

namespace tarvex::rpc {

// The client over a Unix-domain stream socket: discord-ipc-0 to discord-ipc-9 in the runtime directory.
class UnixDiscordIpcClient : public DiscordIpcClient
{
public:
    // Connects and shakes hands, or throws. The environment locates the socket (see _get_pipe_pattern).
    UnixDiscordIpcClient(const QString &clientId, const QProcessEnvironment &environment,
                         IpcInterrupter *interrupter = nullptr);
    ~UnixDiscordIpcClient() override;

    // The socket path with "{}" where the index goes: the first of XDG_RUNTIME_DIR, TMPDIR, TMP and TEMP that
    // is set and not empty, else "/tmp", joined with "discord-ipc-{}" without a doubled separator.
    static QString _get_pipe_pattern(const QProcessEnvironment &environment);

protected:
    void _connect() override;
    void _write(const QByteArray &data) override;
    QByteArray _recv(qsizetype size) override;
    void _close() override;
    QByteArray readAvailable(qsizetype size) override;

private:
    bool connectTo(const QString &path);

    int _sock = -1;
    QProcessEnvironment m_environment;
    IpcInterrupter *m_interrupter;
};

} // namespace tarvex::rpc

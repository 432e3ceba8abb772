// Writes records through the rpc logger with nothing set up, so a suite can read what reaches standard error.
// Argument: a folder holding a socket file that nobody listens on, at discord-ipc-0 (on Windows the client
// looks for the named pipes instead, and none exists).
#include "rpc/DiscordIpcError.h"
#include "rpc/rpclog.h"
#ifdef Q_OS_WIN
#include "rpc/WinDiscordIpcClient.h"
#else
#include "rpc/UnixDiscordIpcClient.h"
#endif

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcessEnvironment>

Q_LOGGING_CATEGORY(lcProbe, "probe")

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QCoreApplication::arguments().value(1));
    qCWarning(lcProbe, "another category keeps its format");
    qCDebug(tarvex::rpc::lcRpc, "a debug record");
    qCInfo(tarvex::rpc::lcRpc, "an info record");
    qCWarning(tarvex::rpc::lcRpc, "a warning record");
    try {
#ifdef Q_OS_WIN
        tarvex::rpc::WinDiscordIpcClient client(QStringLiteral("123456789012345678"));
#else
        tarvex::rpc::UnixDiscordIpcClient client(QStringLiteral("123456789012345678"), environment);
#endif
    } catch (const tarvex::rpc::DiscordIpcError &error) {
        qCCritical(tarvex::rpc::lcRpc, "%s", error.what());
    }
    return 0;
}

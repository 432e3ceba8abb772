#include "rpc/rpclog.h"

#include <cstdio>
#include <cstring>

namespace tarvex::rpc {

Q_LOGGING_CATEGORY(lcRpc, "rpc", QtWarningMsg)

namespace {
QtMessageHandler previousHandler = nullptr;

// Records of "rpc" are printed bare; everything else goes on to whoever handled it before.
void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && std::strcmp(context.category, "rpc") == 0 && type != QtFatalMsg) {
        const QByteArray line = message.toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

// Installed before main() runs, so a handler installed later (a test framework's) sees these records too.
[[maybe_unused]] const bool installed = [] {
    previousHandler = qInstallMessageHandler(handleMessage);
    return true;
}();
} // namespace

} // namespace tarvex::rpc

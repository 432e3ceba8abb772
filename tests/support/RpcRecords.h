#pragma once

#include <QMessageLogContext>
#include <QStringList>

#include <cstring>
#include <mutex>

// Collects the records of the "rpc" logger while alive, as "debug:text", "info:text", "warning:text" and
// "error:text"; records of other categories go on to the handler that was there before.
class RpcRecords
{
public:
    RpcRecords()
    {
        std::lock_guard lock(mutex());
        records().clear();
        previous() = qInstallMessageHandler(&RpcRecords::handle);
    }
    ~RpcRecords() { qInstallMessageHandler(previous()); }
    RpcRecords(const RpcRecords &) = delete;
    RpcRecords &operator=(const RpcRecords &) = delete;

    QStringList list() const
    {
        std::lock_guard lock(mutex());
        return records();
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex instance;
        return instance;
    }
    static QStringList &records()
    {
        static QStringList instance;
        return instance;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (!context.category || std::strcmp(context.category, "rpc") != 0) {
            previous()(type, context, message);
            return;
        }
        static const char *const levels[] = {"debug", "warning", "error", "fatal", "info"};
        std::lock_guard lock(mutex());
        records() << QLatin1String(levels[type]) + QLatin1Char(':') + message;
    }
};

#include "rpc/WinDiscordIpcClient.h"

#include "rpc/DiscordIpcError.h"
#include "rpc/IpcInterrupter.h"
#include "rpc/rpclog.h"

#include <system_error>

#include <windows.h>

namespace tarvex::rpc {

namespace {
constexpr qsizetype recvChunk = 64 * 1024;

[[noreturn]] void throwLastError()
{
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
}

void checkInterrupted(const IpcInterrupter *interrupter)
{
    if (interrupter && interrupter->interrupted())
        throw DiscordIpcError(QStringLiteral("Discord pipe released by the program"));
}
} // namespace

WinDiscordIpcClient::WinDiscordIpcClient(const QString &clientId, IpcInterrupter *interrupter)
    : DiscordIpcClient(clientId), m_interrupter(interrupter)
{
    try {
        connectAndHandshake();
    } catch (...) {
        _close();
        throw;
    }
}

WinDiscordIpcClient::~WinDiscordIpcClient()
{
    _close();
}

void WinDiscordIpcClient::_connect()
{
    checkInterrupted(m_interrupter);
    for (int index = 0; index < 10; ++index) {
        const QString name = QString::fromLatin1(_pipe_pattern).replace(QStringLiteral("{}"), QString::number(index));
        HANDLE pipe = CreateFileW(reinterpret_cast<const wchar_t *>(name.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE) {
            const QString error = qt_error_string(static_cast<int>(GetLastError()));
            qCCritical(lcRpc, "failed to open '%s': %s", qUtf8Printable(name), qUtf8Printable(error));
            continue;
        }
        _f = pipe;
        // Cancelling the pending I/O on the handle wakes a read or write blocked on it in this thread.
        if (m_interrupter && !m_interrupter->attach([pipe] { CancelIoEx(pipe, nullptr); }))
            checkInterrupted(m_interrupter); // throws: attach refuses only after an interruption
        return;
    }
    throw DiscordIpcError(QStringLiteral("Failed to connect to Discord pipe"));
}

void WinDiscordIpcClient::_write(const QByteArray &data)
{
    // WriteFile is unbuffered: once it returns, the bytes are in the pipe.
    qsizetype written = 0;
    while (written < data.size()) {
        DWORD count = 0;
        if (!WriteFile(_f, data.constData() + written, static_cast<DWORD>(data.size() - written), &count, nullptr))
            throwLastError();
        written += count;
    }
}

QByteArray WinDiscordIpcClient::_recv(qsizetype size)
{
    QByteArray buffer(qMin(size, recvChunk), Qt::Uninitialized);
    DWORD count = 0;
    if (!ReadFile(_f, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr)) {
        if (GetLastError() != ERROR_BROKEN_PIPE)
            throwLastError();
        count = 0; // the other end closed: end of stream
    }
    buffer.truncate(count);
    return buffer;
}

QByteArray WinDiscordIpcClient::readAvailable(qsizetype size)
{
    DWORD available = 0;
    if (!PeekNamedPipe(_f, nullptr, 0, nullptr, &available, nullptr) || available == 0)
        return {};
    return _recv(qMin<qsizetype>(size, available));
}

void WinDiscordIpcClient::_close()
{
    if (m_interrupter)
        m_interrupter->detach();
    if (_f) {
        CloseHandle(_f);
        _f = nullptr;
    }
}

} // namespace tarvex::rpc

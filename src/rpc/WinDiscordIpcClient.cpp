#include "rpc/WinDiscordIpcClient.h"

#include "rpc/DiscordIpcError.h"
#include "rpc/IpcInterrupter.h"
#include "rpc/rpclog.h"

#include <system_error>

#include <windows.h>

namespace tarvex::rpc {

namespace {
constexpr qsizetype recvChunk = 64 * 1024;

[[noreturn]] void throwError(DWORD error)
{
    throw std::system_error(static_cast<int>(error), std::system_category());
}

void checkInterrupted(const IpcInterrupter *interrupter)
{
    if (interrupter && interrupter->interrupted())
        throw DiscordIpcError(QStringLiteral("Discord pipe released by the program"));
}

// One overlapped read or write on the pipe, waited for together with the interrupter's event, so an
// interruption ends it at once whether it lands before the call or while the I/O is pending. Returns the
// bytes moved; a read from a pipe the peer closed moves none.
DWORD transfer(HANDLE pipe, HANDLE ioEvent, bool write, char *data, DWORD size, const IpcInterrupter *interrupter)
{
    checkInterrupted(interrupter);
    OVERLAPPED overlapped{};
    overlapped.hEvent = ioEvent;
    const BOOL started =
        write ? WriteFile(pipe, data, size, nullptr, &overlapped) : ReadFile(pipe, data, size, nullptr, &overlapped);
    if (!started && GetLastError() != ERROR_IO_PENDING) {
        const DWORD error = GetLastError();
        if (!write && error == ERROR_BROKEN_PIPE)
            return 0;
        throwError(error);
    }
    if (!started) {
        const HANDLE wake = interrupter ? static_cast<HANDLE>(interrupter->wakeEvent()) : nullptr;
        const HANDLE events[2] = {ioEvent, wake};
        const DWORD waited = WaitForMultipleObjects(wake ? 2 : 1, events, FALSE, INFINITE);
        if (waited != WAIT_OBJECT_0) {
            const DWORD error = waited == WAIT_FAILED ? GetLastError() : ERROR_OPERATION_ABORTED;
            // The buffer and the OVERLAPPED stay in use until the cancelled I/O has ended.
            CancelIoEx(pipe, &overlapped);
            DWORD ignored = 0;
            GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
            checkInterrupted(interrupter);
            throwError(error);
        }
    }
    DWORD count = 0;
    if (!GetOverlappedResult(pipe, &overlapped, &count, FALSE)) {
        const DWORD error = GetLastError();
        checkInterrupted(interrupter); // a release without a wake event cancels the I/O instead
        if (!write && error == ERROR_BROKEN_PIPE)
            return 0;
        if (error != ERROR_MORE_DATA) // a message longer than the buffer: the rest comes with the next read
            throwError(error);
    }
    return count;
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
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (pipe == INVALID_HANDLE_VALUE) {
            const QString error = qt_error_string(static_cast<int>(GetLastError()));
            qCCritical(lcRpc, "failed to open '%s': %s", qUtf8Printable(name), qUtf8Printable(error));
            continue;
        }
        _f = pipe;
        m_ioEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!m_ioEvent)
            throwError(GetLastError());
        // Without a wake event, cancelling the pending I/O on the handle is what wakes a read or write.
        if (m_interrupter && !m_interrupter->wakeEvent() &&
            !m_interrupter->attach([pipe] { CancelIoEx(pipe, nullptr); }))
            checkInterrupted(m_interrupter); // throws: attach refuses only after an interruption
        return;
    }
    throw DiscordIpcError(QStringLiteral("Failed to connect to Discord pipe"));
}

void WinDiscordIpcClient::_write(const QByteArray &data)
{
    // Once a write has completed, its bytes are in the pipe. WriteFile only reads the buffer.
    char *bytes = const_cast<char *>(data.constData());
    for (qsizetype written = 0; written < data.size();)
        written += transfer(_f, m_ioEvent, true, bytes + written, static_cast<DWORD>(data.size() - written),
                            m_interrupter);
}

QByteArray WinDiscordIpcClient::_recv(qsizetype size)
{
    QByteArray buffer(qMin(size, recvChunk), Qt::Uninitialized);
    buffer.truncate(transfer(_f, m_ioEvent, false, buffer.data(), static_cast<DWORD>(buffer.size()), m_interrupter));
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
    for (void **handle : {&_f, &m_ioEvent}) {
        if (*handle)
            CloseHandle(*handle);
        *handle = nullptr;
    }
}

} // namespace tarvex::rpc

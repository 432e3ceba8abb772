/*
 * One call to interrupt() leaves a lasting signal: the flag, the wake object and a run of the
 * attached callback. The mutex orders flag and callback, so a release attached before the
 * interruption is run by it and a later one is refused. The wake object lives as long as the
 * interrupter, which must therefore outlive its clients.
 */
#include "rpc/IpcInterrupter.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

namespace tarvex::rpc {

#ifndef _WIN32
namespace {
bool makeWakePipe(int (&ends)[2])
{
    if (::pipe(ends) != 0)
        return false;
    for (const int end : ends) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    return true;
}
} // namespace

IpcInterrupter::IpcInterrupter()
{
    if (!makeWakePipe(m_wake))
        m_wake[0] = m_wake[1] = -1;
}

IpcInterrupter::~IpcInterrupter()
{
    for (const int end : m_wake)
        if (end >= 0)
            ::close(end);
}
#else
IpcInterrupter::IpcInterrupter() : m_wakeEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

IpcInterrupter::~IpcInterrupter()
{
    if (m_wakeEvent)
        CloseHandle(m_wakeEvent);
}
#endif

void IpcInterrupter::interrupt()
{
    std::lock_guard lock(m_mutex);
#ifndef _WIN32
    if (!m_interrupted && m_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(m_wake[1], &byte, 1); // one byte in an empty pipe
    }
#else
    if (m_wakeEvent)
        SetEvent(m_wakeEvent);
#endif
    m_interrupted = true;
    // Runs under the lock, so detach() cannot return while the callback still uses the channel; a
    // callback that calls into this object would deadlock.
    if (m_release)
        m_release();
}

bool IpcInterrupter::interrupted() const
{
    std::lock_guard lock(m_mutex);
    return m_interrupted;
}

bool IpcInterrupter::attach(std::function<void()> release)
{
    std::lock_guard lock(m_mutex);
    if (m_interrupted)
        return false;
    m_release = std::move(release);
    return true;
}

void IpcInterrupter::detach()
{
    std::lock_guard lock(m_mutex);
    m_release = nullptr;
}

} // namespace tarvex::rpc

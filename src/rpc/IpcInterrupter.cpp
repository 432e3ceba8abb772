#include "rpc/IpcInterrupter.h"

namespace tarvex::rpc {

void IpcInterrupter::interrupt()
{
    std::lock_guard lock(m_mutex);
    m_interrupted = true;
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

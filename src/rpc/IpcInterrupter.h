#pragma once

#include <functional>
#include <mutex>

namespace tarvex::rpc {

// Lets another thread release a client that blocks inside its channel (a peer that accepts the connection and
// never answers). The client attaches how its channel is released; interrupt() runs that at once, and a client
// that attaches after the interruption is refused.
class IpcInterrupter
{
public:
    IpcInterrupter() = default;
    IpcInterrupter(const IpcInterrupter &) = delete;
    IpcInterrupter &operator=(const IpcInterrupter &) = delete;

    void interrupt();
    bool interrupted() const;

    // For the client: false, with nothing kept, when already interrupted.
    bool attach(std::function<void()> release);
    // For the client, before its channel is closed: after this, interrupt() no longer touches it.
    void detach();

private:
    mutable std::mutex m_mutex;
    std::function<void()> m_release;
    bool m_interrupted = false;
};

} // namespace tarvex::rpc

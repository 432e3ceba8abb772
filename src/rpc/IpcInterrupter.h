#pragma once

#include <functional>
#include <mutex>

namespace tarvex::rpc {

// Lets another thread release a client that blocks inside its channel (a peer whose listen queue is full, or
// that accepts the connection and never answers). interrupt() is for good: every wait of the client ends at
// once with an error, and a client that attaches after the interruption is refused.
// A client waits on the wake object beside its channel (Unix: wakeDescriptor(), polled; Windows: wakeEvent(),
// waited for together with its overlapped I/O), or, when none could be made, attaches how its channel is
// released, which interrupt() then runs.
class IpcInterrupter
{
public:
    IpcInterrupter();
    ~IpcInterrupter();
    IpcInterrupter(const IpcInterrupter &) = delete;
    IpcInterrupter &operator=(const IpcInterrupter &) = delete;

    void interrupt();
    bool interrupted() const;

    // For the client: false, with nothing kept, when already interrupted.
    bool attach(std::function<void()> release);
    // For the client, before its channel is closed: after this, interrupt() no longer touches it.
    void detach();

#ifndef _WIN32
    // A descriptor that becomes readable on interrupt() and stays so; -1 when none could be made (the attached
    // release is then the only means). Never read it: poll it beside the channel.
    int wakeDescriptor() const
    {
        return m_wake[0];
    }
#else
    // A manual-reset event that interrupt() sets and nothing resets (a HANDLE); null when none could be made.
    void *wakeEvent() const
    {
        return m_wakeEvent;
    }
#endif

private:
    mutable std::mutex m_mutex;
    std::function<void()> m_release;
    bool m_interrupted = false;
#ifndef _WIN32
    int m_wake[2] = {-1, -1}; // a pipe: interrupt() writes one byte into it
#else
    void *m_wakeEvent = nullptr;
#endif
};

} // namespace tarvex::rpc

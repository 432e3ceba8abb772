#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

class QThread;

namespace tarvex::platform {

// Owns the worker threads of one run of the program: a handler starts a worker and returns at once; the
// registry knows which ones still run, and its destruction waits for every one of them, so no thread outlives
// the run. The entry owns the registry; operations reach it through workers().
class Workers
{
public:
    static constexpr std::chrono::milliseconds defaultGrace{2000};

    // grace: how long the drain lets running commands go on before it ends them.
    explicit Workers(std::chrono::milliseconds grace = defaultGrace);
    // Drains (see drain()); uninstalls the registry when it is the installed one.
    ~Workers();
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;

    // Runs the body on a new thread of that name; never waits for it. Called on the thread that owns the
    // registry (the GUI thread).
    void start(const QString &name, std::function<void()> body);

    // How many started workers have not yet returned.
    int running() const;

    // How long a running command may go on once the program is closing, before it is ended.
    std::chrono::milliseconds grace() const { return m_grace; }

    // Called on the GUI thread once the event loop has ended and the dialogs are closing: keeps delivering
    // queued events (so a worker's request to the GUI thread is answered) until every worker has returned.
    // Commands still running when the grace has passed are ended, and so is every command started after
    // that, so a command that never returns cannot keep the process alive. Frees the threads.
    void drain();

private:
    void forget(QThread *thread);

    const std::chrono::milliseconds m_grace;
    std::mutex m_mutex;
    std::vector<QThread *> m_threads; // started and not yet freed
    std::atomic<int> m_alive{0};      // started and not yet returned from their bodies
};

// The one seam through which operations start their workers; the entry and the tests install a registry.
Workers &workers();
void setWorkers(Workers *workers);

// In debug builds: the caller is a worker, not the GUI thread.
void assertworker();
// From a worker: runs `step` on the GUI thread, after what the worker asked of it before; left out once the
// program is closing.
void ongui(std::function<void()> step);

} // namespace tarvex::platform

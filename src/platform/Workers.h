#pragma once

#include <QString>

#include <functional>

namespace tarvex::platform {

// Knows which worker threads still run, so the exit can wait for them.
// A handler starts a worker and returns at once; the process ends only after every worker has returned.
namespace Workers {

// Runs the body on a new named thread; never waits for it.
void start(const QString &name, std::function<void()> body);

// How many started workers have not yet returned.
int running();

// Called on the GUI thread after the event loop has ended: keeps delivering queued events (so a worker's
// request to the GUI thread is answered) until every worker has returned, then frees the threads.
void drain();

} // namespace Workers
} // namespace tarvex::platform

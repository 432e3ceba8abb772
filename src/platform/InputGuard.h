#pragma once

#include <QObject>

#include <atomic>

namespace tarvex::platform {

// Blocks the user's input to the program's windows while an operation that the layout runs "on the GUI
// thread" (the fastboot checks and operations, the classic start's adb check) waits for its child on a
// worker. Unlike a busy GUI thread, the windows go on painting, hovering and taking close requests; only
// presses, key strokes and wheel turns are dropped, as the blocked event loop dropped them before. Boxes and
// file dialogs, and the windows they own (see Dialogs::ownedByBox), still take input, so the operation's own
// questions can be answered.
//
// raise() on the GUI thread when the handler starts its worker; lower() from any thread when the operation has
// ended. Raises nest.
namespace InputGuard {

void raise();
void lower();
bool raised();

} // namespace InputGuard
} // namespace tarvex::platform

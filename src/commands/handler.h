#pragma once

#include "operations/OperationRunner.h"

#include <QString>

#include <functional>

// The operation protocol of the new front-end's device operations: a handler on the GUI thread tests the
// busy flag and the connection, asks, then clears the busy flag and starts its worker; the worker is the
// runner's (command, verdict, box, history) and releases the flag as its last step. The fastboot operations
// look at neither flag: their handler raises the window's input guard and the worker lowers it.
namespace tarvex::handler {

// What the new front-end does at the runner's steps: history entries in the shared list, and the release of
// the busy flag (of the input guard, for the fastboot operations).
operations::Reporter &reporter();

// Handler steps 1 and 2: false when the press must stop (busy: silently; not connected: after the warning).
bool handlerready();

// Handler step 4: clears the busy flag and starts the worker on a new thread; the flag is set back to true
// after the worker's last step, on every path.
void startworker(const QString &name, std::function<void()> worker);

// The handler of an operation of the table: steps 1 and 2, the asking steps, then the start of `worker` (the
// operation's public now... function) with the path or package name.
void press(operations::Op op, std::function<void(const QString &)> worker, const QString &packagename = {});

// The worker of an operation of the table.
void work(operations::Op op, const QString &value = {});

// The handler of a fastboot operation: raises the input guard and hands every later step to a worker.
void pressfastboot(operations::Op op);

} // namespace tarvex::handler

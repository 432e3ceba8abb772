#pragma once

#include "operations/OperationRunner.h"
#include "operations/drop.h"

#include <QString>

// The classic front-end's side of the operation table: its guards (the buttons a handler tests and disables)
// and its reporter (history panel, status line, buttons enabled again).
namespace tarvex::classic {

// What the classic front-end does at the runner's steps.
operations::Reporter &reporter();

// Files dropped on the main window: taken while a device is connected and neither an install nor a transfer
// runs; both their buttons stay disabled from the drop to the last file's end.
operations::DropTarget &droptarget();

// The handler of an adb operation of the table: its own button, the connection, the asking steps; then its
// status text, its buttons disabled, and its worker started with the chosen path.
void press(operations::Op op);
// The worker of an operation of the table.
void work(operations::Op op, const QString &value = {});
// The handler of a fastboot operation: raises the input guard and hands every later step to a worker.
void pressfastboot(operations::Op op);

} // namespace tarvex::classic

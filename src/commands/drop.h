#pragma once

#include "operations/drop.h"

// Files dropped on the dark window: taken while a device is connected and no operation runs (the busy flag
// true); the busy flag stays false from the drop to the last file's end.
namespace tarvex::handler {

operations::DropTarget &droptarget();

} // namespace tarvex::handler

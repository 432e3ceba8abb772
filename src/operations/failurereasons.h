#pragma once

#include "adbcommands/failures.h"

#include <QString>

// The line a failure's box adds under its text when adb said why: the reason's code and, for the codes a user
// can act on, a short explanation.
namespace tarvex::operations {

QString reasonline(const adbcommands::FailureReason &reason);

} // namespace tarvex::operations

#pragma once

#include "adbcommands/failures.h"
#include "platform/ProcessRunner.h"

#include <QString>

// The line a failure's box adds under its text when adb said why: the reason's code and, for the codes a user
// can act on, a short explanation.
namespace tarvex::operations {

QString reasonline(const adbcommands::FailureReason &reason);

// The line any box of an adb command adds when adb ended another program's server: which version that program
// uses, that adb's Wi-Fi connections were dropped, and what to do.
QString clashline(const adbcommands::ServerClash &clash);
// The clash adb reported in what a command wrote, on standard output or standard error; none without it.
std::optional<adbcommands::ServerClash> clashin(const platform::CommandResult &result);
// `text`, with the clash line under it when there was one.
QString withclash(const QString &text, const std::optional<adbcommands::ServerClash> &clash);

} // namespace tarvex::operations

#pragma once

#include <QLoggingCategory>

// The IPC client's diagnostics. Debug and info records are off unless enabled through the logging rules
// ("rpc.debug=true", "rpc.info=true"); warning and error records reach standard error as the bare message, while the
// records of every other category keep the format and destination they had.
namespace tarvex::rpc {

Q_DECLARE_LOGGING_CATEGORY(lcRpc)

} // namespace tarvex::rpc

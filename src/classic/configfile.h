#pragma once

#include "platform/Json.h"

#include <optional>

// The classic front-end's use of config.json and of the history export.
namespace tarvex::classic {

// The relative path the classic front-end reads and writes.
inline const QString configpath = QStringLiteral("./config.json");

// Reads "./config.json" afresh; nullopt when it is missing, unreadable or not JSON.
std::optional<platform::json::Json> getconfigjson();
// The start check with the classic default set; its history entries go to the history panel.
void createconfigjson();
// Writes the history panel's whole text and one more line feed to a new file under logs.
void createlog();

} // namespace tarvex::classic

#pragma once

#include "platform/Json.h"

#include <QWidget>

#include <optional>

// Module state of the dark front-end; it belongs to the GUI thread.
namespace tarvex::newgui {

// The main window, parent of every panel; null before start-up and once the window is gone.
QWidget *maingui();
void setmaingui(QWidget *window);

// The configuration record as last read from config.json (start-up, settings panel, exit); never written.
const std::optional<platform::json::Json> &jsondata();
// Reads config.json again into jsondata.
void readjsondata();

} // namespace tarvex::newgui

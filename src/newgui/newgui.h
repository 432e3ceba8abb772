#pragma once

#include <QWidget>

#include <memory>

// The new front-end: a dark 300x500 window with a column of main buttons, each opening a panel.
namespace tarvex::newgui {

// Start-up: builds the main window (running the start check of config.json and, when discord-rpc is on,
// starting the presence worker) and shows it. The caller runs the event loop and destroys the window
// after it, once the workers have returned.
std::unique_ptr<QWidget> startup();

// The exit, run on the window's close request, without a question and whatever the busy flag says:
// re-reads config.json, runs "adb disconnect" when a device is connected, writes the history export when
// save-log is on, clears the presence flag, and ends the event loop.
void closegui();

} // namespace tarvex::newgui

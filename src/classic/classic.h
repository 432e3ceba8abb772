#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

// The classic front-end: a light 720x420 window with button groups, a history panel, a status line and menus.
namespace tarvex::classic {

// Starts the front-end on the primary screen. "adb version" runs on a worker first, so the event loop runs
// meanwhile; when it has passed, the main window is built and shown and handed to `started`. When adb cannot be
// run, its error box has been shown and the download page opened, nothing is built and `started` gets nullptr:
// the program must end at once.
using Started = std::function<void(std::unique_ptr<QWidget> window)>;
void startup(Started started);
// The same on a screen of the given size.
void startup(const QSize &screen, Started started);

// Where the main window opens: a third of the screen's width and a quarter of its height, rounded down.
QPoint windowposition(const QSize &screen);

// The exit sequence, run by the menu entry "終了" and the main window's close request: after Yes to the
// question, stops the presence, disconnects a connected device, writes the history export when save-log is
// set at that moment, hides the windows and ends the event loop. On No nothing changes.
void closegui();

} // namespace tarvex::classic

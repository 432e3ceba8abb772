#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <memory>

// The classic front-end: a light 720x420 window with button groups, a history panel, a status line and menus.
namespace tarvex::classic {

// Builds and shows the main window on the primary screen; nullptr when the program must end at once (adb
// missing: its error box has been shown and the download page opened, and nothing was built).
std::unique_ptr<QWidget> startup();
// The same on a screen of the given size.
std::unique_ptr<QWidget> startup(const QSize &screen);

// Where the main window opens: a third of the screen's width and a quarter of its height, rounded down.
QPoint windowposition(const QSize &screen);

// The exit sequence, run by the menu entry "終了" and the main window's close request: after Yes to the
// question, stops the presence, disconnects a connected device, writes the history export when save-log is
// set at that moment, hides the windows and ends the event loop. On No nothing changes.
void closegui();

} // namespace tarvex::classic

#pragma once

#include <QWidget>

#include <memory>

// The classic front-end: a light 720x420 window with button groups, a history panel, a status line and menus.
namespace tarvex::classic {

// Builds and shows the main window; nullptr when the program must end at once (adb missing).
std::unique_ptr<QWidget> startup();

} // namespace tarvex::classic

#pragma once

#include <QWidget>

#include <memory>

// The new front-end: a dark 300x500 window with a column of main buttons, each opening a panel.
namespace tarvex::newgui {

// Builds and shows the main window; the caller runs the event loop and destroys the window after it.
std::unique_ptr<QWidget> startup();

} // namespace tarvex::newgui

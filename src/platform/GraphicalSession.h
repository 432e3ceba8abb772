#pragma once

#include <QByteArray>

// The program is a window and nothing else: without a graphical session it says so in one line and ends with a
// failure status, instead of Qt's abort (status 134, a core dump) with a screen of plugin messages.
namespace tarvex::platform::GraphicalSession {

// What the start-up knows before Qt is set up.
struct Environment
{
    bool platformArgument = false; // "-platform" on the command line
    QByteArray qpaPlatform;        // QT_QPA_PLATFORM
    QByteArray display;            // DISPLAY
    QByteArray waylandDisplay;     // WAYLAND_DISPLAY
    QByteArray sessionType;        // XDG_SESSION_TYPE
};

Environment current(int argc, char **argv);

// True only where Qt is certain to find no display: on an X11/Wayland system with no platform chosen, no
// DISPLAY, no WAYLAND_DISPLAY and no Wayland session. Anything less certain is left to Qt (and to Guard).
bool certainlyMissing(const Environment &environment);

// The one line printed on standard error.
extern const char *const message;

// Held while QApplication is constructed: Qt's messages meanwhile are held back; when no platform plugin can be
// initialized, the one line is printed and the process ends with status 1. Otherwise the held messages go out
// unchanged when the guard ends.
class Guard
{
public:
    Guard();
    ~Guard();
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;
};

} // namespace tarvex::platform::GraphicalSession

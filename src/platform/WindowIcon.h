#pragma once

#include <QString>

namespace tarvex::platform {

// Makes the icon file at `path` the default icon of every window, old and new, once the first window has
// painted its first frame: the window manager shows the icon, the window's own pixels do not hold it, and
// reading it (Qt looks through its image plugins for the one that reads .ico) is best done once the user sees
// the window. A missing or unreadable file leaves the toolkit's icon.
void seticonafterfirstframe(const QString &path);

} // namespace tarvex::platform

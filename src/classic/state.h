#pragma once

#include <QString>

#include <optional>

// The classic front-end's own state, kept apart from the shared state of the new front-end. The connection
// and presence flags are read and written by the GUI thread and by workers, each an atomic boolean; the open
// flags and the recovery selection belong to the GUI thread.
namespace tarvex::classic {

bool get_androidstatus();
void set_androidstatus(bool status);

// The serial under which the connected device is listed ready: every device command names it ("-s").
QString get_deviceserial();
void set_deviceserial(const QString &serial);

bool get_discordrpcstatus();
void set_discordrpcstatus(bool status);

// One open flag per secondary window, true while that window is closed.
struct WindowFlags
{
    bool about_gui_status = true;
    bool setting_gui_status = true;
    bool fastbootgui_status = true;
    bool installrecovery_gui_status = true;
    bool devicelist_gui_status = true;
    bool pairing_gui_status = true;
    bool qrpairing_gui_status = true;
    bool applist_gui_status = true;
};
WindowFlags &windowflags();

// The recovery image chosen in the recovery window: none at start, empty after a cancelled dialog.
// It belongs to the front-end, so a recovery window opened later uses it.
std::optional<QString> &select_recovery();

// Every value back to its initial one (start-up).
void resetstate();

} // namespace tarvex::classic

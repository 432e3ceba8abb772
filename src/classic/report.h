#pragma once

#include "myfunction/msgbox.h"

#include "classic/buttons.h"

#include <QList>
#include <QString>

// How the classic operations and windows report to the user and change the main window. Every function may
// be called from the GUI thread or from a worker: from a worker, a widget change is queued to the GUI thread
// in the order asked and the worker goes on; a box is shown by the GUI thread and the worker waits for it.
// A change that arrives after the main window has been destroyed is dropped.
namespace tarvex::classic {

// Replaces the status line's text.
void changestatus(const QString &text);
// Appends one entry at the end of the history panel.
void addlog(const QString &text);

// Modal boxes titled appname; each returns once dismissed.
using myfunction::msgbox_showerror;
using myfunction::msgbox_showinfo;
using myfunction::msgbox_showwarning;
// Retry/cancel question with the warning icon: only Retry consents.
using myfunction::msgbox_askretrycancel;
// Yes/no question: only Yes consents.
using myfunction::msgbox_askyesno;

// The guards of the operations.
void setbuttonsenabled(const QList<Button> &buttons, bool enabled);
// GUI thread only: whether the button can be pressed (false once the window is gone).
bool buttonenabled(Button button);
// The IP entry, read-only while a connection command runs.
void setaddressreadonly(bool readonly);
// The IP entry's text (a connection helper's device or address).
void setaddress(const QString &text);

// GUI thread only: the history panel's whole text (empty once the window is gone).
QString historytext();

} // namespace tarvex::classic

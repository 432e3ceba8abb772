#pragma once

#include <QString>

// The message-box functions every operation talks to the user through. Each box is modal, titled
// appname, and returns once dismissed; from a worker the box is shown by the GUI thread and the worker waits.
namespace tarvex::myfunction {

void msgbox_showwarning(const QString &text);
void msgbox_showerror(const QString &text);
void msgbox_showinfo(const QString &text);
// Retry/cancel question with the warning icon; only Retry consents.
bool msgbox_askretrycancel(const QString &text);
// Yes/no question: only Yes consents.
bool msgbox_askyesno(const QString &text);

} // namespace tarvex::myfunction

/*
 * Passes each message on to the platform's dialogs with the application name as its title, so that
 * callers supply only the text; the two questions return the dialog's answer unchanged.
 */
#include "myfunction/msgbox.h"

#include "myvariable/myvariable.h"
#include "platform/Dialogs.h"

namespace tarvex::myfunction {

void msgbox_showwarning(const QString &text)
{
    platform::dialogs().warning(myvariable::appname, text);
}

void msgbox_showerror(const QString &text)
{
    platform::dialogs().error(myvariable::appname, text);
}

void msgbox_showinfo(const QString &text)
{
    platform::dialogs().info(myvariable::appname, text);
}

bool msgbox_askretrycancel(const QString &text)
{
    return platform::dialogs().askRetry(myvariable::appname, text);
}

bool msgbox_askyesno(const QString &text)
{
    return platform::dialogs().askYesNo(myvariable::appname, text);
}

} // namespace tarvex::myfunction

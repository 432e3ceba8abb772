#include "myfunction/msgbox.h"

#include "platform/Dialogs.h"

namespace tarvex::myfunction {

void msgbox_showwarning(const QString &text)
{
    platform::dialogs().warning(text);
}

void msgbox_showerror(const QString &text)
{
    platform::dialogs().error(text);
}

void msgbox_showinfo(const QString &text)
{
    platform::dialogs().info(text);
}

bool msgbox_askretrycancel(const QString &text)
{
    return platform::dialogs().askRetry(text);
}

} // namespace tarvex::myfunction

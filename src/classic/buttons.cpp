/*
 * Turns a button's enum value into its name by using it as an array index, so the names must keep
 * the enumerators' order without gaps.
 */
#include "classic/buttons.h"

namespace tarvex::classic {

QString buttonname(Button button)
{
    static const char *const names[] = {
        "connect_button",      "reconnect_button", "disconnect_button",  "apk_button",        "pushfile_button",
        "nonmarketapp_button", "shutdown_button",  "reboot_button",      "bootloader_button", "recovery_button",
        "back_key_button",     "home_key_button",  "applist_key_button", "power_key_button",
    };
    return QLatin1String(names[static_cast<int>(button)]);
}

} // namespace tarvex::classic

#pragma once

#include <QUrl>

// Presence tests of adb and fastboot, and the page they can be downloaded from.
namespace tarvex::myfunction {

// True when "fastboot devices" prints anything (a device in bootloader mode); shows nothing.
bool fastboot_devicecheck();
// False, after an error box, when "fastboot --version" fails.
bool fastbootcheck();
// False, after an error box and opening the download page, when "adb version" fails.
bool adbcheck();

QUrl downloadpage();
void opendownloadpage();

} // namespace tarvex::myfunction

#pragma once

// The fastboot window (menu "ツール" → "fastbootの実行") and its operations. Each waits for fastboot on a worker
// behind the input guard, so the windows go on painting meanwhile while presses are dropped.
namespace tarvex::classic {

// Checks that fastboot can be run (else its error box and the download page), then opens the window unless
// it is open already.
void fastbootgui();
// The close request: closes at once.
void closefastbootgui();

void boot_android();
void reboot_bootloader();
void bootloader_unlock();
void bootloader_unlock_oem();

} // namespace tarvex::classic

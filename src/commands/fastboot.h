#pragma once

// The fastboot panel's operations on a device in bootloader mode, regardless of the busy flag. Each starts by
// testing that such a device is there. The handler raises the window's input guard and leaves every step to a
// worker (the questions and boxes it asks for are shown by the GUI thread), so the window goes on painting
// while fastboot runs; the guard drops presses meanwhile and falls after the last step.
namespace tarvex::fastboot {

void boot_android();
void reboot_bootloader();
void bootloader_unlock();
void bootloader_unlock_oem();
void writerecovery();

} // namespace tarvex::fastboot

#pragma once

// The fastboot panel's operations on a device in bootloader mode. Each runs wholly on the calling (GUI)
// thread, with no worker and regardless of the busy flag, and starts by testing that such a device is there.
namespace tarvex::fastboot {

void boot_android();
void reboot_bootloader();
void bootloader_unlock();
void bootloader_unlock_oem();
void writerecovery();

} // namespace tarvex::fastboot

#pragma once

// The power panel: shut the device down, reboot it normally, into its bootloader or into recovery mode.
// Handlers run on the GUI thread; each starts its worker (the now... function) on a thread of its own.
namespace tarvex::power {

void shutdown();
void nowshutdown();

void reboot();
void nowreboot();

void bootloader();
void nowbootloader();

void recovery();
void nowrecovery();

} // namespace tarvex::power

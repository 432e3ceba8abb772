#pragma once

// The classic power group: shut down and the three reboots. One at a time: each disables all four power
// buttons while its worker runs.
namespace tarvex::classic {

// Handlers (GUI thread).
void shutdown();
void reboot();
void bootloader();
void recovery();

// Workers.
void nowshutdown();
void nowreboot();
void nowbootloader();
void nowrecovery();

} // namespace tarvex::classic

#pragma once

// The classic keys group: back, home, app switch and power, unguarded: each press runs its own worker.
namespace tarvex::classic {

// Handlers (GUI thread).
void backkey();
void homekey();
void applistkey();
void powerkey();

// Workers.
void nowbackkey();
void nowhomekey();
void nowapplistkey();
void nowpowerkey();

} // namespace tarvex::classic

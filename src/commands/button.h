#pragma once

// The navigation-button panel: presses the device's back, home, app-switch and power keys.
// Handlers run on the GUI thread; each starts its worker (the now... function) on a thread of its own.
namespace tarvex::button {

void backkey();
void nowbackkey();

void homekey();
void nowhomekey();

void applistkey();
void nowapplistkey();

void powerkey();
void nowpowerkey();

} // namespace tarvex::button

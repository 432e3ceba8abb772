#pragma once

// The about window (menu "ヘルプ" → "このツールについて").
namespace tarvex::classic {

// Opens the window unless it is open already.
void aboutgui();
// The close request: closes at once.
void closeaboutgui();

} // namespace tarvex::classic

#pragma once

// The settings window (menu "ファイル" → "設定"): four check boxes over the settings of config.json.
namespace tarvex::classic {

// Opens the window unless it is open already (then nothing, even when it lies hidden).
void settinggui();
// "保存": writes the four values into config.json, keeping every other key, records it and closes the window.
void settinggui_save();
// The close request: closes without saving once the user agrees.
void closesettinggui();

} // namespace tarvex::classic

#pragma once

namespace tarvex::classic {

class MainWindow;

// Start-up step 7: the menus "ファイル", "ツール" and "ヘルプ" with their entries. No entry ever changes its
// label, is ticked or is disabled.
void buildmenus(MainWindow &window);

} // namespace tarvex::classic

#pragma once

#include "newgui/Panel.h"

#include <array>

namespace tarvex::newgui {

// The settings panel: four check boxes preset from config.json at the opening, and a save that writes all
// four values as they stand. The values live as long as the panel; only a save carries them into the file.
class SettingPanel : public Panel
{
public:
    SettingPanel();

    // The values of update-bypass, save-log, discord-rpc and new-gui, in this order.
    std::array<bool, 4> values() const { return {m_update, m_log, m_discord, m_gui}; }

private:
    void setting_save();

    bool m_update = false;
    bool m_log = false;
    bool m_discord = false;
    bool m_gui = false;
};

} // namespace tarvex::newgui

#include "newgui/SettingPanel.h"

#include "commands/setting.h"
#include "myfunction/config.h"
#include "newgui/factories.h"
#include "newgui/look.h"
#include "newgui/panels.h"
#include "newgui/state.h"
#include "operations/adbfolder.h"
#include "operations/texts.h"

namespace tarvex::newgui {

namespace {
// One check box: its setting under Settings (also the widget's object name), text, accent colour, y position.
struct CheckRow
{
    const char *key;
    QString text;
    QString colour;
    int y;
    bool SettingPanel::*value;
};
} // namespace

SettingPanel::SettingPanel() : Panel(QStringLiteral("settingpanel"), false)
{
    // The frame is in place before the file is read.
    readjsondata();
    const std::vector<CheckRow> checks{
        {"update-bypass", QStringLiteral("アップデートの確認をしない(非推奨)"), QStringLiteral("#0000ff"), 37,
         &SettingPanel::m_update},
        {"save-log", QStringLiteral("終了時に履歴をファイルに出力"), QStringLiteral("#ff009b"), 72,
         &SettingPanel::m_log},
        {"discord-rpc", QStringLiteral("起動時にDiscordRPCを開始"), QStringLiteral("#ff00ff"), 107,
         &SettingPanel::m_discord},
        {"new-gui", QStringLiteral("新しいguiを使う"), QStringLiteral("#7115ba"), 142, &SettingPanel::m_gui},
    };
    for (const CheckRow &row : checks) {
        this->*row.value = myfunction::settingtrue(jsondata(), row.key);
        create_checkbox(this, row.text, 0, row.y, row.colour, look::dark, this->*row.value)
            ->setObjectName(QLatin1String(row.key));
    }
    const auto setting_save = [this] { this->setting_save(); };
    const auto destroyframe = backaction(this);
    // Below the panel's own rows: the folder of the adb to use.
    addbuttons(this, {
                         {"setting_save", QStringLiteral("保存"), QStringLiteral("#ffcc66"), 177, setting_save},
                         {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#ff009b"), 212, destroyframe},
                         {"adbfolder", operations::texts::adbfolder, QStringLiteral("#46ff00"), 247,
                          operations::chooseadbfolder},
                     });
}

void SettingPanel::setting_save()
{
    setting::setting_save(m_update, m_log, m_discord, m_gui);
}

void settinggui()
{
    new SettingPanel();
}

} // namespace tarvex::newgui

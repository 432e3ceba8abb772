#include "classic/menus.h"

#include "classic/AboutWindow.h"
#include "classic/FastbootWindow.h"
#include "classic/MainWindow.h"
#include "classic/SettingWindow.h"
#include "classic/classic.h"
#include "classic/features.h"
#include "classic/presence.h"

#include <QMenu>
#include <QMenuBar>

namespace tarvex::classic {

namespace {

struct EntryRow
{
    int menu;
    QString text; // empty: a separator
    QString name;
    void (*action)();
};

} // namespace

void buildmenus(MainWindow &window)
{
    const QString menus[] = {QStringLiteral("ファイル"), QStringLiteral("ツール"), QStringLiteral("ヘルプ")};
    const QString names[] = {QStringLiteral("file_menu"), QStringLiteral("tool_menu"), QStringLiteral("help_menu")};
    const EntryRow entries[] = {
        {0, QStringLiteral("DiscordRPC"), QStringLiteral("discordrpc_action"), discordrpc},
        {0, QStringLiteral("設定"), QStringLiteral("settinggui_action"), settinggui},
        {0, {}, {}, nullptr},
        {0, QStringLiteral("終了"), QStringLiteral("closegui_action"), closegui},
        {1, QStringLiteral("fastbootの実行"), QStringLiteral("fastbootgui_action"), fastbootgui},
        {1, QStringLiteral("設定を開く"), QStringLiteral("opensetting_action"), opensetting},
        {2, QStringLiteral("Discordサーバーに入る"), QStringLiteral("discordserverinvite_action"), discordserverinvite},
        {2, QStringLiteral("このツールについて"), QStringLiteral("aboutgui_action"), aboutgui},
    };
    QMenu *built[3];
    for (int i = 0; i < 3; ++i) {
        built[i] = window.menubar()->addMenu(menus[i]);
        built[i]->setObjectName(names[i]);
    }
    for (const EntryRow &entry : entries) {
        if (entry.text.isEmpty()) {
            built[entry.menu]->addSeparator();
            continue;
        }
        QAction *action = built[entry.menu]->addAction(entry.text);
        action->setObjectName(entry.name);
        QObject::connect(action, &QAction::triggered, &window, entry.action);
    }
}

} // namespace tarvex::classic

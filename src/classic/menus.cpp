/*
 * Fills the main window's menu bar from tables: titles and object names for four menus, then rows
 * that each pick their menu by index. The menus are created first so that every row has one to be
 * appended to, and rows of one menu appear in table order. Choosing an entry calls the row's plain
 * function.
 */
#include "classic/menus.h"

#include "classic/AboutWindow.h"
#include "classic/FastbootWindow.h"
#include "classic/MainWindow.h"
#include "classic/SettingWindow.h"
#include "classic/applist.h"
#include "classic/classic.h"
#include "classic/connecthelpers.h"
#include "classic/features.h"
#include "classic/presence.h"
#include "operations/texts.h"

#include <QMenu>
#include <QMenuBar>

namespace tarvex::classic {

namespace {

struct EntryRow
{
    // Index into menus, names and built, so 0 to 3: a row with 3 lands under "接続". A further menu
    // needs both arrays, built and the loop bound to grow together.
    int menu;
    QString text; // empty: a separator
    QString name;
    // Null in the separator row alone, which has nothing to call.
    void (*action)();
};

} // namespace

void buildmenus(MainWindow &window)
{
    // "接続" (the connection helpers) comes last, so the other menus stay where they were.
    const QString menus[] = {QStringLiteral("ファイル"), QStringLiteral("ツール"), QStringLiteral("ヘルプ"),
                             QStringLiteral("接続")};
    const QString names[] = {QStringLiteral("file_menu"), QStringLiteral("tool_menu"), QStringLiteral("help_menu"),
                             QStringLiteral("connection_menu")};
    const QString more = QStringLiteral("…"); // the entry opens a window
    const EntryRow entries[] = {
        {0, QStringLiteral("DiscordRPC"), QStringLiteral("discordrpc_action"), discordrpc},
        {0, QStringLiteral("設定"), QStringLiteral("settinggui_action"), settinggui},
        {0, {}, {}, nullptr},
        {0, QStringLiteral("終了"), QStringLiteral("closegui_action"), closegui},
        {1, QStringLiteral("fastbootの実行"), QStringLiteral("fastbootgui_action"), fastbootgui},
        {1, QStringLiteral("設定を開く"), QStringLiteral("opensetting_action"), opensetting},
        {1, operations::texts::applist + more, QStringLiteral("applistgui_action"), applistgui},
        {2, QStringLiteral("Discordサーバーに入る"), QStringLiteral("discordserverinvite_action"), discordserverinvite},
        {2, QStringLiteral("このツールについて"), QStringLiteral("aboutgui_action"), aboutgui},
        {3, operations::texts::devicelist + more, QStringLiteral("devicelistgui_action"), devicelistgui},
        {3, operations::texts::wifi, QStringLiteral("wifiandroid_action"), wifiandroid},
        {3, operations::texts::pairing + more, QStringLiteral("pairinggui_action"), pairinggui},
    };
    QMenu *built[4];
    for (int i = 0; i < 4; ++i) {
        built[i] = window.menubar()->addMenu(menus[i]);
        built[i]->setObjectName(names[i]);
    }
    for (const EntryRow &entry : entries) {
        // A separator row must leave the loop here, before its null action could reach connect.
        if (entry.text.isEmpty()) {
            built[entry.menu]->addSeparator();
            continue;
        }
        QAction *action = built[entry.menu]->addAction(entry.text);
        action->setObjectName(entry.name);
        // The window is the context object: the connection ends when it is destroyed, and the
        // handler runs on its thread, the GUI thread the handlers need.
        QObject::connect(action, &QAction::triggered, &window, entry.action);
    }
}

} // namespace tarvex::classic

#include "commands/button.h"
#include "commands/feature.h"
#include "commands/power.h"
#include "newgui/Panel.h"
#include "newgui/factories.h"
#include "newgui/look.h"
#include "newgui/panels.h"
#include "operations/texts.h"

// The four guarded operation panels: each button calls one operation handler, which tests the busy flag,
// the connection and its input itself.
namespace tarvex::newgui {

namespace texts = operations::texts;

void featuregui()
{
    auto *panel = new Panel(QStringLiteral("featurepanel"), true);
    const auto destroyframe = backaction(panel);
    addbuttons(
        panel,
        {
            {"installapp", QStringLiteral("アプリのインストール"), QStringLiteral("#ffcc66"), 0, feature::installapp},
            {"uninstallappgui", QStringLiteral("アプリのアンインストール"), QStringLiteral("#ff009b"), 37,
             uninstallappgui},
            {"pushfile", QStringLiteral("ファイルを送る"), QStringLiteral("#46ff00"), 72, feature::pushfile},
            {"nonmarketapp", QStringLiteral("提供元不明アプリの許可"), QStringLiteral("#0055ff"), 109,
             feature::nonmarketapp},
            {"opensetting", QStringLiteral("設定を開く"), QStringLiteral("#7115ba"), 146, feature::opensetting},
            {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#0000ff"), 183, destroyframe},
        });
}

// Opened from the feature panel, over it; the package-name entry is empty at every opening. Below its 戻る: the
// app list that fills the entry, and the way back from a disable and from a force-uninstall.
void uninstallappgui()
{
    auto *panel = new Panel(QStringLiteral("uninstallpanel"), true);
    create_label(panel, QStringLiteral("PackageName"), look::labelfont(13), 21, 1)
        ->setObjectName(QStringLiteral("packagelabel"));
    QLineEdit *entry = create_entry(panel, 144, 8);
    entry->setObjectName(QStringLiteral("packagename"));
    const auto withname = [entry](void (*handler)(const QString &)) {
        return [entry, handler] { handler(entry->text()); };
    };
    const auto destroyframe = backaction(panel);
    addbuttons(panel,
               {
                   {"uninstallapp", texts::uninstall, QStringLiteral("#ff009b"), 37, withname(feature::uninstallapp)},
                   {"forceuninstallapp", texts::forceuninstall, QStringLiteral("#46ff00"), 72,
                    withname(feature::forceuninstallapp)},
                   {"forcedisableapp", texts::forcedisable, QStringLiteral("#0055ff"), 109,
                    withname(feature::forcedisableapp)},
                   {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#7115ba"), 146, destroyframe},
                   {"applistgui", texts::applist, QStringLiteral("#ffcc66"), 183, [entry] { applistgui(entry); }},
                   {"enableapp", texts::enable, QStringLiteral("#61ff77"), 220, withname(feature::enableapp)},
                   {"restoreapp", texts::restore, QStringLiteral("#fffe00"), 257, withname(feature::restoreapp)},
               });
}

void powergui()
{
    auto *panel = new Panel(QStringLiteral("powerpanel"), true);
    const auto destroyframe = backaction(panel);
    addbuttons(
        panel,
        {
            {"shutdown", QStringLiteral("シャットダウン"), QStringLiteral("#ffcc66"), 0, power::shutdown},
            {"reboot", QStringLiteral("再起動"), QStringLiteral("#ff009b"), 37, power::reboot},
            {"bootloader", QStringLiteral("ブートローラの起動"), QStringLiteral("#46ff00"), 72, power::bootloader},
            {"recovery", QStringLiteral("リカバリーモードの起動"), QStringLiteral("#0055ff"), 109, power::recovery},
            {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#7115ba"), 146, destroyframe},
        });
}

void buttongui()
{
    auto *panel = new Panel(QStringLiteral("buttonpanel"), true);
    const auto destroyframe = backaction(panel);
    addbuttons(panel, {
                          {"backkey", QStringLiteral("戻るボタン"), QStringLiteral("#ffcc66"), 0, button::backkey},
                          {"homekey", QStringLiteral("ホームボタン"), QStringLiteral("#ff009b"), 37, button::homekey},
                          {"applistkey", QStringLiteral("アプリ一覧ボタン"), QStringLiteral("#46ff00"), 72,
                           button::applistkey},
                          {"powerkey", QStringLiteral("電源ボタン"), QStringLiteral("#0055ff"), 109, button::powerkey},
                          {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#7115ba"), 146, destroyframe},
                      });
}

} // namespace tarvex::newgui

#include "commands/button.h"
#include "commands/feature.h"
#include "commands/power.h"
#include "newgui/Panel.h"
#include "newgui/factories.h"
#include "newgui/look.h"
#include "newgui/panels.h"

// The four guarded operation panels: each button calls one operation handler, which tests the busy flag,
// the connection and its input itself.
namespace tarvex::newgui {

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

// Opened from the feature panel, over it; the package-name entry is empty at every opening.
void uninstallappgui()
{
    auto *panel = new Panel(QStringLiteral("uninstallpanel"), true);
    create_label(panel, QStringLiteral("PackageName"), look::labelfont(13), 21, 1)
        ->setObjectName(QStringLiteral("packagelabel"));
    QLineEdit *entry = create_entry(panel, 144, 8);
    entry->setObjectName(QStringLiteral("packagename"));
    const auto uninstallapp = [entry] { feature::uninstallapp(entry->text()); };
    const auto forceuninstallapp = [entry] { feature::forceuninstallapp(entry->text()); };
    const auto forcedisableapp = [entry] { feature::forcedisableapp(entry->text()); };
    const auto destroyframe = backaction(panel);
    addbuttons(panel,
               {
                   {"uninstallapp", QStringLiteral("アンインストール"), QStringLiteral("#ff009b"), 37, uninstallapp},
                   {"forceuninstallapp", QStringLiteral("強制アンインストール"), QStringLiteral("#46ff00"), 72,
                    forceuninstallapp},
                   {"forcedisableapp", QStringLiteral("強制無効化"), QStringLiteral("#0055ff"), 109, forcedisableapp},
                   {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#7115ba"), 146, destroyframe},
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

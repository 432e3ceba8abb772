#include "commands/connect.h"
#include "myfunction/keptsettings.h"
#include "myvariable/myvariable.h"
#include "newgui/Panel.h"
#include "newgui/factories.h"
#include "newgui/look.h"
#include "newgui/panels.h"
#include "operations/texts.h"
#include "platform/inlinecompletion.h"

namespace tarvex::newgui {

// The connect panel: the address entry shows the address of the last connection made, when there is one, and
// completes what is typed from the addresses that connected last.
// The connect buttons take the entry's text at the moment of the press. Below them, the helpers that find the
// phone without a terminal: the device list and pairing fill the entry; the switch to Wi-Fi takes the serial in
// it.
void connectgui()
{
    const std::optional<QString> address = myvariable::get_connecting_ip();
    auto *panel = new Panel(QStringLiteral("connectpanel"), true);
    create_label(panel, QStringLiteral("IP Address"), look::labelfont(15), 22, 0)
        ->setObjectName(QStringLiteral("iplabel"));
    QLineEdit *entry = create_entry(panel, 144, 8, address.value_or(QString()));
    entry->setObjectName(QStringLiteral("ipaddress"));
    platform::completeinline(entry, myfunction::keptaddresses); // the addresses that connected last
    const auto connectandroid = [entry] { connect::connectandroid(entry->text()); };
    const auto reconnectandroid = [entry] { connect::reconnectandroid(entry->text()); };
    const auto disconnectandroid = [] { connect::disconnectandroid(); };
    const auto destroyframe = backaction(panel);
    const auto listdevices = [entry] { devicelistgui(entry); };
    const auto wifiandroid = [entry] { connect::wifiandroid(entry->text(), intoentry(entry)); };
    const auto pairing = [entry] { pairinggui(entry); };
    addbuttons(panel,
               {
                   {"connectandroid", QStringLiteral("接続"), QStringLiteral("#ffcc66"), 47, connectandroid},
                   {"reconnectandroid", QStringLiteral("再接続"), QStringLiteral("#ff009b"), 82, reconnectandroid},
                   {"disconnectandroid", QStringLiteral("切断"), QStringLiteral("#46ff00"), 119, disconnectandroid},
                   {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#0055ff"), 156, destroyframe},
                   {"devicelistgui", operations::texts::devicelist, QStringLiteral("#7115ba"), 193, listdevices},
                   {"wifiandroid", operations::texts::wifi, QStringLiteral("#61ff77"), 230, wifiandroid},
                   {"pairinggui", operations::texts::pairing, QStringLiteral("#fffe00"), 267, pairing},
               });
}

} // namespace tarvex::newgui

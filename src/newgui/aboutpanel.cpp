#include "newgui/Panel.h"
#include "newgui/factories.h"
#include "newgui/look.h"
#include "newgui/panels.h"

#include <QStringList>

namespace tarvex::newgui {

namespace {
QString description()
{
    return QStringList{
        QStringLiteral("このツールはadbやfastbootを"),
        QStringLiteral("GUIを用いて簡単に操作するために"),
        QStringLiteral("作成されました。"),
        QStringLiteral("もし、バグなどあれば"),
        QStringLiteral("Developerまでご連絡ください。"),
    }
        .join(QLatin1Char('\n'));
}
} // namespace

// The about panel: the title label, the description centred line by line, and Back near the bottom edge.
void aboutgui()
{
    auto *panel = new Panel(QStringLiteral("aboutpanel"), false);
    create_titlelabel(panel);
    create_blocklabel(panel, description(), look::labelfont(12), 60, 12, -117, 68)
        ->setObjectName(QStringLiteral("description"));
    const auto destroyframe = backaction(panel);
    addbuttons(panel, {
                          {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#ffcc66"), 462, destroyframe},
                      });
}

} // namespace tarvex::newgui

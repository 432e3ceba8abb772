#include "commands/feature.h"
#include "newgui/AppRows.h"
#include "newgui/Panel.h"
#include "newgui/factories.h"
#include "newgui/look.h"
#include "newgui/panels.h"
#include "operations/texts.h"

#include <QPointer>

// The app list: the phone's apps to choose from, over the uninstall panel, whose package-name entry a chosen
// row fills.
namespace tarvex::newgui {

namespace texts = operations::texts;

namespace {

// The rows: the first at y=47, one every 37 pixels, up to the refresh button; more of them scroll.
constexpr int rowstop = 47;
constexpr int rowstep = 37;
constexpr int refreshy = 419;

AppRows *createrows(Panel *panel)
{
    auto *rows = new AppRows(panel, QStringLiteral("#ffffff"), look::dark, rowstep);
    rows->setFont(panel->font());
    rows->setGeometry(0, rowstop, panel->width(), refreshy - rowstop);
    rows->show();
    return rows;
}

// The words saying the phone lists no app, where the rows would be.
QLabel *createnone(Panel *panel)
{
    QLabel *none = create_blocklabel(panel, texts::noapps, look::labelfont(11), 30, 1, 0, rowstop);
    none->setGeometry(0, rowstop, panel->width(), none->height());
    none->setObjectName(QStringLiteral("noapps"));
    none->hide();
    return none;
}

} // namespace

// Lists the phone's apps at the opening and on "更新"; the filter entry narrows them as the user types. A press
// on a row puts its package name into the uninstall panel's entry and closes the list.
void applistgui(QLineEdit *entry)
{
    if (!feature::listready())
        return;
    auto *panel = new Panel(QStringLiteral("applistpanel"), true);
    create_label(panel, texts::chooseapp, look::labelfont(13), 21, 1)->setObjectName(QStringLiteral("applabel"));
    QLineEdit *filter = create_entry(panel, 144, 8);
    filter->setObjectName(QStringLiteral("appfilter"));
    AppRows *rows = createrows(panel);
    QLabel *none = createnone(panel);
    QObject::connect(filter, &QLineEdit::textChanged, rows, [rows](const QString &text) { rows->setfilter(text); });
    rows->onchoose([target = QPointer<QLineEdit>(entry), frame = QPointer<Panel>(panel)](const QString &name) {
        if (target)
            target->setText(name);
        if (frame)
            frame->destroyframe();
    });
    const auto refresh = [rows = QPointer<AppRows>(rows), none = QPointer<QLabel>(none)] {
        feature::listapps([rows, none](const std::optional<QList<adbcommands::App>> &apps) {
            if (!rows || !apps)
                return;
            rows->setapps(*apps);
            none->setVisible(apps->isEmpty());
        });
    };
    addbuttons(panel, {
                          {"refreshapps", texts::refresh, QStringLiteral("#46ff00"), refreshy, refresh},
                          {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#0055ff"), 456, backaction(panel)},
                      });
    refresh();
}

} // namespace tarvex::newgui

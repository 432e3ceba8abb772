#include "newgui/Panel.h"

#include "myvariable/myvariable.h"
#include "newgui/factories.h"
#include "newgui/look.h"
#include "newgui/state.h"

#include <QPalette>
#include <QPointer>

namespace tarvex::newgui {

Panel::Panel(const QString &name, bool guarded) : QFrame(maingui()), m_guarded(guarded)
{
    Q_ASSERT(maingui());
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(look::dark));
    setPalette(colours);
    setAutoFillBackground(true);
    setGeometry(0, 0, 300, 500);
    raise();
    show();
}

void Panel::destroyframe()
{
    if (m_guarded && !myvariable::get_state_button())
        return;
    // The press that got here comes from one of the panel's own buttons: hide it now, free it once the
    // press has been handled.
    hide();
    deleteLater();
}

void addbuttons(QWidget *panel, const std::vector<ButtonRow> &rows)
{
    for (const ButtonRow &row : rows)
        create_button(panel, row.text, 0, row.y, row.colour, look::dark, row.action)
            ->setObjectName(QLatin1String(row.name));
}

std::function<void()> backaction(Panel *panel)
{
    return [frame = QPointer<Panel>(panel)] {
        if (frame)
            frame->destroyframe();
    };
}

} // namespace tarvex::newgui

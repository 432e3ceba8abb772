#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace tarvex::newgui {

class AppRows;

// Paints each row of AppRows as create_button paints a button: the row's text centred in a rectangle of the
// button's size on the dark colour in the accent colour, the two swapped for the row under the pointer. A text
// wider than the button is shortened in its middle. Each row is `rowstep` pixels high.
class AppRowDelegate : public QStyledItemDelegate
{
public:
    AppRowDelegate(AppRows *rows, const QColor &accent, const QColor &dark, int rowstep);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const AppRows *m_rows;
    QColor m_accent;
    QColor m_dark;
    int m_rowstep;
};

} // namespace tarvex::newgui

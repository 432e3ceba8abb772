/*
 * Draws the app list's rows as buttons without making a widget for any row. The view takes each
 * row's height from sizeHint and calls paint for its look. Paint asks the view which index is
 * hovered each time, so a repaint of a row is enough to swap its colours.
 */
#include "newgui/AppRowDelegate.h"

#include "newgui/AppRows.h"
#include "newgui/look.h"

#include <QFontMetrics>
#include <QPainter>

namespace tarvex::newgui {

AppRowDelegate::AppRowDelegate(AppRows *rows, const QColor &accent, const QColor &dark, int rowstep)
    : QStyledItemDelegate(rows), m_rows(rows), m_accent(accent), m_dark(dark), m_rowstep(rowstep)
{
}

void AppRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool swapped = index == m_rows->hovered();
    // The button's size comes from the font, not from the row, so it can be taller than the row
    // step.
    const QRect button(option.rect.topLeft(), look::buttonsize(option.font));
    QString text = index.data().toString();
    const QFontMetrics metrics(option.font);
    if (metrics.horizontalAdvance(text) > button.width())
        text = metrics.elidedText(text, Qt::ElideMiddle, button.width());
    // The view uses one painter for its rows: without save and restore this row's clip would cut
    // off the next ones.
    painter->save();
    // The next row covers a button's last pixels, as a later button covers the one above it.
    painter->setClipRect(QRect(button.x(), button.y(), button.width(), option.rect.height()), Qt::IntersectClip);
    painter->fillRect(button, swapped ? m_accent : m_dark);
    painter->setPen(swapped ? m_dark : m_accent);
    painter->setFont(option.font);
    painter->drawText(button, Qt::AlignCenter, text);
    painter->restore();
}

QSize AppRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {look::buttonsize(option.font).width(), m_rowstep};
}

} // namespace tarvex::newgui

/*
 * Keeps the apps, a filter over them and the view that shows what passes the filter. The view's
 * model is the filter, so the hovered and the clicked index both belong to the filtered rows. The
 * hovered row is tracked here and read by the delegate. Mouse moves, leaving, scrolling and
 * changes of the rows or the filter all end in hover, which repaints the rows that changed.
 */
#include "newgui/AppRows.h"

#include "newgui/AppRowDelegate.h"

#include <QMouseEvent>
#include <QPalette>

namespace tarvex::newgui {

AppRows::AppRows(QWidget *parent, const QString &accent, const QString &dark, int rowstep) : QListView(parent)
{
    setObjectName(QStringLiteral("approws"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    // Without tracking, move events would come only while a mouse button is held, and no row would
    // light up under a free pointer.
    setMouseTracking(true);
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        colours.setColor(role, QColor(dark));
    setPalette(colours);
    m_shown.setSourceModel(&m_apps);
    setModel(&m_shown);
    // The delegate takes this view as its parent, which frees it; setItemDelegate does not take
    // ownership.
    setItemDelegate(new AppRowDelegate(this, QColor(accent), QColor(dark), rowstep));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (m_choose && index.isValid())
            m_choose(index.data(operations::AppListModel::NameRole).toString());
    });
}

void AppRows::setapps(const QList<adbcommands::App> &apps)
{
    m_apps.setapps(apps);
    rehover();
}

void AppRows::setfilter(const QString &text)
{
    m_shown.setfilter(text);
    rehover();
}

void AppRows::mouseMoveEvent(QMouseEvent *event)
{
    hover(indexAt(event->position().toPoint()));
    QListView::mouseMoveEvent(event);
}

bool AppRows::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        hover({});
    return QListView::viewportEvent(event);
}

void AppRows::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    rehover();
}

// Rows moved under a pointer that stays: the row under it now.
void AppRows::rehover()
{
    // indexAt expects viewport coordinates and gives an invalid index below the last row, which
    // clears the highlight.
    hover(viewport()->underMouse() ? indexAt(viewport()->mapFromGlobal(QCursor::pos())) : QModelIndex());
}

// The row under the pointer shows swapped colours, as a button does while the pointer is over it.
void AppRows::hover(const QModelIndex &index)
{
    if (index == m_hovered)
        return;
    // The old index is copied before it is overwritten, as both rows need a repaint; it is invalid
    // if its row has left the model, and then there is nothing to repaint.
    const QModelIndex before = m_hovered;
    m_hovered = index;
    if (before.isValid())
        update(before);
    if (index.isValid())
        update(index);
}

} // namespace tarvex::newgui

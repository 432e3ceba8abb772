#pragma once

#include "adbcommands/packages.h"
#include "operations/AppFilterModel.h"
#include "operations/AppListModel.h"

#include <QListView>
#include <QPersistentModelIndex>

#include <functional>

namespace tarvex::newgui {

// The app list's rows: one per app of the phone, drawn and reacting as the factory's buttons (42 by 2
// characters, accent text on the dark colour, swapped under the pointer), one every `rowstep` pixels from the
// view's top; more rows than the view holds scroll. A model and a view, so hundreds of rows cost no widgets.
// A click on a row (the left mouse button, as for a button) gives its package name to the choose callback.
class AppRows : public QListView
{
public:
    AppRows(QWidget *parent, const QString &accent, const QString &dark, int rowstep);

    // Replaces the rows; the filter stays.
    void setapps(const QList<adbcommands::App> &apps);
    // Shows only the rows whose package name holds `text` anywhere, case ignored.
    void setfilter(const QString &text);
    void onchoose(std::function<void(const QString &)> choose) { m_choose = std::move(choose); }

    const operations::AppListModel &apps() const { return m_apps; }
    const operations::AppFilterModel &shown() const { return m_shown; }
    // The shown row under the pointer; invalid when none.
    QModelIndex hovered() const { return m_hovered; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void hover(const QModelIndex &index);
    void rehover();

    operations::AppListModel m_apps;
    operations::AppFilterModel m_shown;
    QPersistentModelIndex m_hovered;
    std::function<void(const QString &)> m_choose;
};

} // namespace tarvex::newgui

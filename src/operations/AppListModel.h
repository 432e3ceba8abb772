#pragma once

#include "adbcommands/packages.h"

#include <QAbstractListModel>
#include <QList>

namespace tarvex::operations {

// The phone's apps as a list model, in the order read (the user's first, then the phone's own, each by name):
// the display text is the row's text (name and mark), NameRole the package name alone.
class AppListModel : public QAbstractListModel
{
public:
    static constexpr int NameRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    // Replaces every row.
    void setapps(const QList<adbcommands::App> &apps);
    const QList<adbcommands::App> &apps() const { return m_apps; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<adbcommands::App> m_apps;
    QStringList m_texts; // each row's display text, made once per read
};

} // namespace tarvex::operations

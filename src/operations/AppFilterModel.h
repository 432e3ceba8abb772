#pragma once

#include <QSortFilterProxyModel>

namespace tarvex::operations {

// The rows of an AppListModel whose package name holds the filter text anywhere, case ignored, in the model's
// order. An empty filter shows every row.
class AppFilterModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setfilter(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_text;
};

} // namespace tarvex::operations

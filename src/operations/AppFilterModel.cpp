#include "operations/AppFilterModel.h"

#include "operations/AppListModel.h"

namespace tarvex::operations {

void AppFilterModel::setfilter(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidateFilter();
}

bool AppFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_text.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(AppListModel::NameRole).toString().contains(m_text, Qt::CaseInsensitive);
}

} // namespace tarvex::operations

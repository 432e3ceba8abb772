#include "operations/AppListModel.h"

#include "operations/apps.h"

namespace tarvex::operations {

void AppListModel::setapps(const QList<adbcommands::App> &apps)
{
    beginResetModel();
    m_apps = apps;
    m_texts.clear();
    m_texts.reserve(apps.size());
    for (const adbcommands::App &app : apps)
        m_texts.append(apps::apptext(app));
    endResetModel();
}

int AppListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_apps.size());
}

QVariant AppListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_apps.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_texts.at(index.row());
    case Qt::ToolTipRole:
    case NameRole:
        return m_apps.at(index.row()).name;
    default:
        return {};
    }
}

} // namespace tarvex::operations

/*
 * Looks for a carried data file in each base folder in turn and takes the first where that very
 * file exists, so two files may come from different bases.
 */
#include "myfunction/iconpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarvex::myfunction {

QString icon_path(const QString &relative_path)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList carried = {appDir, appDir + QStringLiteral("/../share/tarvex")};
    for (const QString &base : carried) {
        const QString candidate = QDir(base).filePath(relative_path);
        if (QFileInfo::exists(candidate))
            return QDir::cleanPath(candidate);
    }
    // This last choice is not tested, so the path may lead to nothing.
    return QDir::current().absoluteFilePath(relative_path);
}

} // namespace tarvex::myfunction

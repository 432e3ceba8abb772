/*
 * Searches a fixed order of folders for the catalogue and installs the first one found as a
 * translator.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace tarvex::platform::QtTranslations {

const QString catalogue = QStringLiteral("qtbase_ja.qm");

QStringList folders()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    // For a program in /usr/bin the second folder is /usr/share/tarvex/translations.
    return {appDir, QDir::cleanPath(appDir + QStringLiteral("/../share/tarvex/translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString find(const QStringList &folders)
{
    for (const QString &folder : folders) {
        // An empty path would make QDir look in the current directory.
        if (!folder.isEmpty() && QFileInfo(QDir(folder).filePath(catalogue)).isFile())
            return folder;
    }
    return {};
}

bool install(QCoreApplication &application)
{
    const QString folder = find(folders());
    if (folder.isEmpty())
        return false;
    // Owned by the application, since a translator must live as long as its texts are in use.
    auto *translator = new QTranslator(&application);
    if (!translator->load(catalogue, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace tarvex::platform::QtTranslations

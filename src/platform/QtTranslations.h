#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// Qt's own Japanese texts: the buttons of message boxes ("はい", "キャンセル", ...) and the labels of the file
// dialog, so the boxes read in the language of the rest of the interface.
namespace tarvex::platform::QtTranslations {

// The file name of Qt's Japanese catalogue.
extern const QString catalogue;

// Where the catalogue is looked for, in this order: beside the program (the build tree, the Windows folder),
// in the program's share folder (an installed program), then in Qt's own translations folder.
QStringList folders();

// The first of the folders that holds the catalogue; empty when none does.
QString find(const QStringList &folders);

// Loads the catalogue found and installs it in the application. False when none was found or it does not load;
// the boxes then keep Qt's English texts.
bool install(QCoreApplication &application);

} // namespace tarvex::platform::QtTranslations

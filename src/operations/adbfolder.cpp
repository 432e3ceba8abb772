/*
 * Lets the user pick the folder whose adb is used, and takes it over once the adb in it has
 * answered. chooseadbfolder() asks for the folder and looks for adb in it on the GUI thread, hands
 * the version query to a worker through guarded(), and ends in the continuation back on the GUI
 * thread. Until that answer nothing is kept or switched, so a cancelled dialog or a refused folder
 * leaves the former choice in force.
 */
#include "operations/adbfolder.h"

#include "adbcommands/adbcommands.h"
#include "myfunction/keptsettings.h"
#include "myfunction/msgbox.h"
#include "operations/OperationRunner.h"
#include "operations/texts.h"
#include "platform/Dialogs.h"
#include "platform/toolsearch.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace tarvex::operations {

namespace {

// Where the dialog opens: the chosen folder, else the folder of the adb found now, else the program's own.
QString startfolder()
{
    const QString chosen = platform::toolsearch::chosen();
    if (!chosen.isEmpty())
        return chosen;
    const QString adb = platform::toolsearch::locate(QStringLiteral("adb"));
    return adb.isEmpty() ? platform::toolsearch::current().programfolder : QFileInfo(adb).absolutePath();
}

// Worker: "adb version" of that very file; its version line, or nothing when it did not answer.
bool askversion(const QString &adb, QString &versionline)
{
    platform::Command command = adbcommands::version();
    // Replaces the program the command was built with, so that the candidate file answers and not
    // the adb in use so far.
    command.program = adb;
    const platform::CommandResult result = platform::ProcessRunner::run(command);
    if (!result.ok())
        return false;
    versionline = adbcommands::versionline(result.output);
    return true;
}

void usefolder(const QString &folder, const QString &adb, const QString &versionline)
{
    const bool kept = myfunction::keepadbfolder(folder);
    platform::toolsearch::choose(folder);
    QString text = texts::adbinuse(QDir::toNativeSeparators(adb), versionline);
    // A failed save does not undo the choice: the folder is already in use for this run, and the
    // box adds that it was not kept.
    if (!kept)
        text += QLatin1Char('\n') + texts::adbfoldernotkept;
    myfunction::msgbox_showinfo(text);
}

} // namespace

void chooseadbfolder()
{
    const QString folder = platform::dialogs().openFolder({texts::adbfolderdialog, startfolder()});
    if (folder.isEmpty())
        return;
    const QString adb = platform::toolsearch::infolder(QStringLiteral("adb"), folder);
    if (adb.isEmpty()) {
        myfunction::msgbox_showwarning(texts::noadbinfolder);
        return;
    }
    // Shared by both lambdas, since this function may have returned before they run: the worker
    // fills the string first, then the continuation reads it.
    auto versionline = std::make_shared<QString>();
    guarded(
        QStringLiteral("adbversion"), [adb, versionline] { return askversion(adb, *versionline); },
        [folder, adb, versionline](bool answered) {
            if (answered)
                usefolder(folder, adb, *versionline);
            else
                myfunction::msgbox_showwarning(texts::adbnotrunnable);
        });
}

} // namespace tarvex::operations

/*
 * Reads the phone's apps from several package listings and builds the text that an app is shown
 * with. readapps() runs the listings one after another on a worker, gathers a list of names from
 * each, and has adbcommands::apps() turn the lists into apps. It is all or nothing: one failed
 * listing gives no apps.
 */
#include "operations/apps.h"

#include "adbcommands/adbcommands.h"
#include "myfunction/msgbox.h"
#include "operations/texts.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QThread>

namespace tarvex::operations::apps {

using adbcommands::App;
using adbcommands::AppState;

namespace {

// One listing's names; none when it failed.
std::optional<QStringList> listing(adbcommands::Listing which, const QString &serial)
{
    const platform::CommandResult result =
        platform::ProcessRunner::run(adbcommands::ondevice(adbcommands::listpackages(which), serial));
    if (!result.ok())
        return std::nullopt;
    return adbcommands::packagenames(result.output);
}

} // namespace

std::optional<QList<App>> readapps(const QString &serial)
{
    platform::assertworker();
    QList<QStringList> listed;
    for (const adbcommands::Listing which : adbcommands::listings) {
        const std::optional<QStringList> names = listing(which, serial);
        if (!names) {
            myfunction::msgbox_showerror(texts::appsfailed);
            return std::nullopt;
        }
        // The lists are told apart by their position alone, so a failed listing must not be
        // skipped: those after it would move up and be read as another kind.
        listed.append(*names);
    }
    return adbcommands::apps(listed);
}

QString apptext(const App &app)
{
    switch (app.state) {
    case AppState::Enabled:
        return app.name;
    case AppState::Disabled:
        return app.name + texts::appdisabled;
    case AppState::Removed:
        return app.name + texts::appremoved;
    }
    // Each state returns above. A new AppState needs its own case, because reaching this line is
    // undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace tarvex::operations::apps

#pragma once

#include "platform/ProcessRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The phone's apps for user 0: the listings of the package manager that tell each app's state and origin, the
// readers of their output, and the commands that undo a force-uninstall or a disable.
namespace tarvex::adbcommands {

using platform::Command;

// One listing of "pm list packages --user 0": every package (with those removed for user 0 but kept on the
// phone), those installed for user 0, those disabled, and the user's own (removed ones included).
enum class Listing { All, Installed, Disabled, UserApps };
// The listings an app list reads, in the order asked.
inline constexpr Listing listings[] = {Listing::All, Listing::Installed, Listing::Disabled, Listing::UserApps};

Command listpackages(Listing listing);

// "pm enable --user 0 NAME" and "cmd package install-existing --user 0 NAME", the name quoted for the device's
// shell. Each succeeds only when its output says so ("new state: enabled", "installed for user: 0").
Command enableapp(const QString &packagename);
Command restoreapp(const QString &packagename);

// Whether the output of a restore says the phone's Android has no install-existing ("Unknown command", or no
// cmd at all).
bool lacksinstallexisting(const QString &output);

// The names of one listing, in the order listed: each "package:NAME" line (in the form with the file,
// "package:PATH=NAME", the name after the last '='), blanks and CR around it ignored, adb's own "* daemon ..."
// lines and blank lines left out. None for an error answer: output with no package line but other text.
std::optional<QStringList> packagenames(const QString &output);

enum class AppState { Enabled, Disabled, Removed };

struct App
{
    QString name;
    AppState state = AppState::Enabled;
    bool user = false; // installed by the user; else it came with the phone
    bool operator==(const App &) const = default;
};

// The apps of the four listings (indexed as Listing): the user's first, then the phone's own, each group in name
// order. Disabled wins over installed; a package in no listing but All is removed for user 0.
QList<App> apps(const QList<QStringList> &listed);

} // namespace tarvex::adbcommands

/*
 * Builds the package manager commands and turns their listings into one sorted list of apps. The
 * output of a listpackages() command is read by packagenames(), and the resulting name lists go to
 * apps() placed by their Listing value, where membership in the sets decides an app's state. The
 * two commands that change an app share appcommand(), which fixes how they are quoted and judged.
 * No state is kept between calls.
 */
#include "adbcommands/packages.h"

#include "adbcommands/adbcommands.h"

#include <QSet>

#include <algorithm>

namespace tarvex::adbcommands {

namespace {

const QString adb = QStringLiteral("adb");

QStringList userzero()
{
    return {QStringLiteral("--user"), QStringLiteral("0")};
}

// A package operation on one app: "adb shell WORDS --user 0 'NAME'", judged by the line its success prints.
Command appcommand(const QStringList &words, const QString &packagename, const QString &success)
{
    // + binds tighter than <<, so the quoted name is appended last, after the whole joined list:
    // shell pm enable --user 0 'NAME'.
    Command command(adb, QStringList{QStringLiteral("shell")} + words + userzero() << shellQuote(packagename),
                    platform::Encoding::Utf8, {QStringLiteral("Failure"), QStringLiteral("Error:")});
    command.successMarkers = QStringList{success};
    command.withErrors = true; // where the phone's shell or the package manager says why (no cmd, an exception)
    return command;
}

// The name of a "package:" line; the form with the file names it after the last '='.
QString nameof(QStringView line)
{
    const QStringView rest = line.mid(QStringLiteral("package:").size());
    // Without a '=' lastIndexOf() gives -1, so the cut starts at 0 and keeps the whole rest.
    // "package:/data/app/x==/base.apk=org.example" gives "org.example".
    return rest.mid(rest.lastIndexOf(QLatin1Char('=')) + 1).trimmed().toString();
}

bool byname(const App &a, const App &b)
{
    // Names that differ only in case compare equal at first; the exact comparison then gives them
    // a fixed order, since they come out of a QSet in no particular one.
    const int order = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a.name < b.name;
}

} // namespace

Command listpackages(Listing listing)
{
    // Indexed by the value of Listing, so the rows must stay in the enum's order.
    static const QStringList flags[] = {
        {QStringLiteral("-u")}, {}, {QStringLiteral("-d")}, {QStringLiteral("-3"), QStringLiteral("-u")}};
    return {
        adb,
        QStringList{QStringLiteral("shell"), QStringLiteral("pm"), QStringLiteral("list"), QStringLiteral("packages")} +
            flags[static_cast<int>(listing)] + userzero(),
        platform::Encoding::Utf8};
}

Command enableapp(const QString &packagename)
{
    return appcommand({QStringLiteral("pm"), QStringLiteral("enable")}, packagename,
                      QStringLiteral("new state: enabled"));
}

Command restoreapp(const QString &packagename)
{
    return appcommand({QStringLiteral("cmd"), QStringLiteral("package"), QStringLiteral("install-existing")},
                      packagename, QStringLiteral("installed for user: 0"));
}

bool lacksinstallexisting(const QString &output)
{
    return output.contains(QLatin1String("Unknown command")) || output.contains(QLatin1String("cmd: not found")) ||
           output.contains(QLatin1String("cmd: inaccessible or not found"));
}

std::optional<QStringList> packagenames(const QString &output)
{
    QStringList names;
    bool listed = false, other = false;
    for (const QStringView line : QStringView(output).split(QLatin1Char('\n'))) {
        const QStringView text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('*')))
            continue;
        if (!text.startsWith(QLatin1String("package:"))) {
            other = true;
            continue;
        }
        // Set before the name is looked at, so even a nameless "package:" line marks the output as
        // a listing.
        listed = true;
        if (const QString name = nameof(text); !name.isEmpty())
            names.append(name);
    }
    // Empty output is not an error: it gives an empty list, as when no app is disabled.
    if (!listed && other)
        return std::nullopt;
    return names;
}

QList<App> apps(const QList<QStringList> &listed)
{
    const auto set = [&listed](Listing listing) {
        // value() gives an empty list for a missing index, so a short `listed` counts as empty
        // listings.
        const QStringList &names = listed.value(static_cast<int>(listing));
        return QSet<QString>(names.begin(), names.end());
    };
    const QSet<QString> installed = set(Listing::Installed), disabled = set(Listing::Disabled),
                        user = set(Listing::UserApps);
    QList<App> found;
    // The union keeps an installed package that All lacks and drops duplicates. A name found in
    // Disabled or UserApps alone is not shown.
    for (const QString &name : set(Listing::All) | installed) {
        const AppState state = disabled.contains(name)    ? AppState::Disabled
                               : installed.contains(name) ? AppState::Enabled
                                                          : AppState::Removed;
        found.append({name, state, user.contains(name)});
    }
    std::sort(found.begin(), found.end(),
              [](const App &a, const App &b) { return a.user != b.user ? a.user : byname(a, b); });
    return found;
}

} // namespace tarvex::adbcommands

// The one search for adb and fastboot: each place in turn, places without the program passed over, a kept folder
// that is gone, both systems' file names, never the working folder; and what a run remembers.
#include "TempWorkdir.h"
#include "TestInit.h"
#include "platform/toolsearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvex::platform;
using toolsearch::System;
// Lets System be stored in a QVariant, which a test column and QFETCH need. It has to stand
// outside any namespace and before the first addColumn<System>.
Q_DECLARE_METATYPE(System)

namespace {

// Creates `entries` under `root`: "folder/name" a runnable file, "folder/name!" a file that cannot be run,
// "folder/name/" a folder.
bool makeentries(const QString &root, const QStringList &entries)
{
    // Taken by value because the marker at its end is cut off below.
    for (QString entry : entries) {
        const bool folder = entry.endsWith(QLatin1Char('/'));
        const bool runnable = !entry.endsWith(QLatin1Char('!'));
        if (folder || !runnable)
            entry.chop(1);
        const QString path = root + QLatin1Char('/') + entry;
        // mkpath also succeeds for a folder that exists, so entries may share one, as program/adb
        // and program/platform-tools/adb do.
        if (!QDir().mkpath(folder ? path : QFileInfo(path).path()))
            return false;
        if (folder)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.close();
        // The permission to execute is the sole difference between the two kinds of file; both
        // stay empty, as the tests look for them without starting them.
        const QFile::Permissions read = QFile::ReadOwner | QFile::WriteOwner;
        if (!file.setPermissions(runnable ? read | QFile::ExeOwner : read))
            return false;
    }
    return true;
}

// Every place of the table, each a folder of its own under `root`.
toolsearch::Places tableplaces(const QString &root, System system)
{
    // Follows the system being searched for, not the one the test runs on.
    const QChar separator = system == System::Windows ? QLatin1Char(';') : QLatin1Char(':');
    const auto at = [&root](const char *name) -> QString { return root + QLatin1Char('/') + QLatin1String(name); };
    // Filled by position, so the order must match the members of toolsearch::Places. PATH gets two
    // folders, which lets a row put the program in the second one alone.
    return {at("chosen"),  at("path1") + separator + at("path2"),
            at("program"), at("androidhome"),
            at("sdkroot"), at("localappdata"),
            at("home")};
}

QStringList list(std::initializer_list<const char *> texts)
{
    QStringList strings;
    for (const char *text : texts)
        strings << QString::fromUtf8(text);
    return strings;
}

// Puts an environment variable back when it goes out of scope, which also covers a failed
// QCOMPARE, since that returns from the test early.
struct SavedVariable
{
    explicit SavedVariable(const char *name)
        : m_name(name), m_set(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
    }
    ~SavedVariable()
    {
        if (m_set)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    // Keeps the pointer, not a copy, so the name must outlive the object, as a string literal
    // does.
    const char *m_name;
    // Tells a variable that was unset from one that was set but empty; m_value is empty for both.
    bool m_set;
    QByteArray m_value;
};

} // namespace

class TestToolSearch : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void places_data()
    {
        QTest::addColumn<System>("system");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("chosenGone");
        QTest::addColumn<QString>("found"); // under the root; empty: none
        const auto row = [](const char *name, System system, const char *program, const QStringList &entries, bool gone,
                            const char *found) {
            QTest::newRow(name) << system << QString::fromUtf8(program) << entries << gone << QString::fromUtf8(found);
        };
        const System unix = System::Unix, windows = System::Windows;
        // The order matters: the first eight follow the search on Unix, so mid(n) takes away the
        // first n places and the next one should be found. For example, mid(5) starts at
        // ANDROID_HOME.
        const QStringList everywhere =
            list({"chosen/adb", "path1/adb", "path2/adb", "program/adb", "program/platform-tools/adb",
                  "androidhome/platform-tools/adb", "sdkroot/platform-tools/adb", "home/Android/Sdk/platform-tools/adb",
                  "localappdata/Android/Sdk/platform-tools/adb"});
        QStringList onwindows;
        for (const QString &entry : everywhere)
            onwindows << entry + QStringLiteral(".exe");
        // clang-format off
        // Each place in turn: the places before it lack the program.
        row("the chosen folder first", unix, "adb", everywhere, false, "chosen/adb");
        // mid(2) removes the chosen folder's adb and that of path1, so the search has to go on
        // within PATH to path2.
        row("PATH, its first folder with adb", unix, "adb", everywhere.mid(2), false, "path2/adb");
        row("the program's folder", unix, "adb", everywhere.mid(3), false, "program/adb");
        row("the program's platform-tools", unix, "adb", everywhere.mid(4), false, "program/platform-tools/adb");
        row("ANDROID_HOME", unix, "adb", everywhere.mid(5), false, "androidhome/platform-tools/adb");
        row("ANDROID_SDK_ROOT", unix, "adb", everywhere.mid(6), false, "sdkroot/platform-tools/adb");
        row("the SDK's usual place in the home folder", unix, "adb", everywhere.mid(7), false, "home/Android/Sdk/platform-tools/adb");
        // Not even the folders are created here, so places that do not exist must be passed over
        // and the result is empty.
        row("nowhere", unix, "adb", {}, false, "");
        row("Windows: the chosen folder first", windows, "adb", onwindows, false, "chosen/adb.exe");
        row("Windows: PATH, its first folder with adb.exe", windows, "adb", onwindows.mid(2), false, "path2/adb.exe");
        row("Windows: the program's platform-tools", windows, "adb", onwindows.mid(4), false, "program/platform-tools/adb.exe");
        // mid(7) still holds the home folder's copy ahead of this one. Finding the later entry
        // shows that Windows does not look there, and the next row confirms it with the home copy
        // alone.
        row("Windows: the SDK's usual place in LOCALAPPDATA", windows, "adb", onwindows.mid(7), false, "localappdata/Android/Sdk/platform-tools/adb.exe");
        row("Windows: not the home folder's", windows, "adb", list({"home/Android/Sdk/platform-tools/adb.exe"}), false, "");
        // Places passed over.
        row("the kept folder gone", unix, "adb", everywhere.mid(2), true, "path2/adb");
        // The first two places exist and hold a tool, just not the one asked for: a place counts
        // by its file, not by its folder.
        row("a place with fastboot only", unix, "adb", list({"chosen/fastboot", "path1/fastboot", "program/adb"}), false, "program/adb");
        row("fastboot on its own", unix, "fastboot", list({"chosen/adb", "path2/fastboot", "program/fastboot"}), false, "path2/fastboot");
        // The slash at the end makes chosen/adb a folder, so a check that the path merely exists
        // would stop too early.
        row("a folder named adb", unix, "adb", list({"chosen/adb/", "path1/adb"}), false, "path1/adb");
        // The mark at the end makes a file without the permission to execute.
        row("a file that cannot be run", unix, "adb", list({"chosen/adb!", "path2/adb"}), false, "path2/adb");
        row("adb.exe is not the program elsewhere", unix, "adb", list({"chosen/adb.exe", "program/platform-tools/adb"}), false, "program/platform-tools/adb");
        // mid(3) starts at the program's folder, so both PATH folders miss as well as the chosen
        // one.
        row("Windows: the kept folder gone", windows, "adb", onwindows.mid(3), true, "program/adb.exe");
        row("Windows: a folder named adb.exe", windows, "adb", list({"chosen/adb.exe/", "program/platform-tools/adb.exe"}), false, "program/platform-tools/adb.exe");
        row("Windows: adb without .exe is not the program", windows, "adb", list({"chosen/adb", "path1/adb", "path2/adb.exe"}), false, "path2/adb.exe");
        // clang-format on
    }

    void places()
    {
        QFETCH(System, system);
        QFETCH(QString, program);
        QFETCH(QStringList, entries);
        QFETCH(bool, chosenGone);
        QFETCH(QString, found);
        // Leaves out the Unix rows on Windows alone; the Windows rows run on either system.
        if (system == System::Unix && toolsearch::thissystem() == System::Windows)
            QSKIP("Windows knows programs by their name, not by a permission, and its paths hold the separator ':'");
        QTemporaryDir root;
        QVERIFY(makeentries(root.path(), entries));
        toolsearch::Places where = tableplaces(root.path(), system);
        // This folder is not among the entries, so it stands for a kept choice that has since been
        // deleted.
        if (chosenGone)
            where.chosen = root.filePath(QStringLiteral("gone"));
        // An empty found needs its own case, because filePath with an empty name would give the
        // root folder and not an empty result.
        QCOMPARE(toolsearch::find(program, where, system), found.isEmpty() ? QString() : root.filePath(found));
    }

    // Empty and relative entries of PATH and relative variables never make the working folder, or a folder
    // under it, a place; Windows' quotes around a PATH entry are no part of the folder.
    void workingFolderIsNoPlace()
    {
        TempWorkdir workdir;
        // Each of these files is a bait: one lies wherever a relative or empty place would lead
        // from the working folder.
        QVERIFY(makeentries(workdir.path(), list({"adb", "adb.exe", "bin/adb", "sdk/platform-tools/adb",
                                                  "Android/Sdk/platform-tools/adb"})));
        // The PATH splits into an empty entry, ".", another empty one and "bin". Empty and "."
        // would find adb in the working folder, "bin" and both SDK variables the ones below it.
        const toolsearch::Places relative{
            QString(), QStringLiteral(":.::bin"), QString(), QStringLiteral("sdk"), QStringLiteral("./sdk"), QString(),
            QString()};
        QCOMPARE(toolsearch::find(QStringLiteral("adb"), relative, System::Unix), QString());
        const toolsearch::Places empty{};
        QCOMPARE(toolsearch::find(QStringLiteral("adb"), empty, System::Unix), QString());

        QTemporaryDir quoted;
        QVERIFY(makeentries(quoted.path(), list({"adb.exe"})));
        // Splits into an empty entry, the quoted folder and another empty entry. The working
        // folder holds an adb.exe too, so taking the first empty entry for it would give the wrong
        // file.
        const toolsearch::Places windowspath{
            {}, QStringLiteral(";\"") + quoted.path() + QStringLiteral("\";"), {}, {}, {}, {}, {}};
        QCOMPARE(toolsearch::find(QStringLiteral("adb"), windowspath, System::Windows),
                 quoted.filePath(QStringLiteral("adb.exe")));
    }

    // A run remembers what it found; it looks again when that file is gone or a folder is chosen, and an absolute
    // program is that file.
    void locateRemembersAndLooksAgain()
    {
        // locate reads the real environment, so each variable the test touches is saved first.
        const SavedVariable path("PATH"), androidhome("ANDROID_HOME"), sdkroot("ANDROID_SDK_ROOT"), home("HOME"),
            localappdata("LOCALAPPDATA");
        QTemporaryDir dir;
        qunsetenv("ANDROID_SDK_ROOT");
        qputenv("HOME", QFile::encodeName(dir.path())); // no SDK in its usual place either
        qputenv("LOCALAPPDATA", QFile::encodeName(dir.path()));
        // Takes the name used by the system the test runs on, since locate, unlike find, is not
        // told which one to search for.
        const QString file = toolsearch::filename(QStringLiteral("adb"), toolsearch::thissystem());
        QVERIFY(makeentries(dir.path(), {QStringLiteral("onpath/") + file, QStringLiteral("sdk/platform-tools/") + file,
                                         QStringLiteral("chosen/") + file}));
        qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("onpath"))));
        qputenv("ANDROID_HOME", QFile::encodeName(dir.filePath(QStringLiteral("sdk"))));
        // The chosen folder is shared by the whole process, so it is cleared before the first
        // search.
        toolsearch::choose({});

        QCOMPARE(toolsearch::locate(QStringLiteral("adb")), dir.filePath(QStringLiteral("onpath/") + file));
        // The remembered file is now gone, so the next call must notice that and search again;
        // PATH has nothing left and ANDROID_HOME comes next.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("onpath/") + file)));
        QCOMPARE(toolsearch::locate(QStringLiteral("adb")), dir.filePath(QStringLiteral("sdk/platform-tools/") + file));
        // The remembered file in sdk still exists at this point, so it is the new choice that has
        // to bring about another search.
        toolsearch::choose(dir.filePath(QStringLiteral("chosen")));
        QCOMPARE(toolsearch::locate(QStringLiteral("adb")), dir.filePath(QStringLiteral("chosen/") + file));
        // Clearing the choice must drop the remembered result as well: chosen still holds the
        // program, but it is no longer a place to look in.
        toolsearch::choose({});
        QCOMPARE(toolsearch::locate(QStringLiteral("adb")), dir.filePath(QStringLiteral("sdk/platform-tools/") + file));
        // What was remembered for adb must not answer for another program, and no place here holds
        // fastboot.
        QCOMPARE(toolsearch::locate(QStringLiteral("fastboot")), QString());

        // No folder is chosen now, so no search would lead to this file; it is accepted because
        // the path itself names it.
        const QString absolute = dir.filePath(QStringLiteral("chosen/") + file);
        QCOMPARE(toolsearch::locate(absolute), absolute);
        // An absolute path that does not exist gives an empty result, with no fallback to a search
        // by name, which would have found the copy in sdk.
        QCOMPARE(toolsearch::locate(dir.filePath(QStringLiteral("missing/") + file)), QString());
    }
};

QTEST_GUILESS_MAIN(TestToolSearch)
#include "TestToolSearch.moc"

// The phone's apps: the package manager's listings as adb gives them (captured from phones through adb 29 and
// 34), how the four listings make each app's state and origin, and how enabling and restoring are judged.
#include "adbcommands/adbcommands.h"

#include <QTest>

#include <optional>

using namespace tarvex;
using adbcommands::App;
using adbcommands::AppState;
using adbcommands::Listing;
using platform::Command;

using Names = std::optional<QStringList>;
// QTest carries row values in QVariant, so the optional list has to be a registered metatype
// before addColumn and QFETCH can use it. The two empty forms mean different things in the rows
// below: Names() is output that was no listing at all, Names(QStringList()) is a listing with no
// apps.
Q_DECLARE_METATYPE(Names)

class TestAppReaders : public QObject
{
    Q_OBJECT
private slots:
    // Four listings, each naming user 0; every one decoded as UTF-8.
    void listings()
    {
        // Builds the expected arguments from one command line. Skipping empty parts matters for
        // the listing without flags: "packages  --user" then has two blanks in a row, and without
        // the skip an empty argument would be expected between them.
        const auto line = [](const char *flags) {
            QStringList args = QString::fromLatin1("shell pm list packages %1 --user 0")
                                   .arg(QLatin1String(flags))
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            return args;
        };
        QCOMPARE(adbcommands::listpackages(Listing::All).args, line("-u"));
        QCOMPARE(adbcommands::listpackages(Listing::Installed).args, line(""));
        QCOMPARE(adbcommands::listpackages(Listing::Disabled).args, line("-d"));
        // The user's apps are asked for with -u as well, so that an app removed for the user can
        // still be told from one of the phone's own.
        QCOMPARE(adbcommands::listpackages(Listing::UserApps).args, line("-3 -u"));
        for (const Listing listing : adbcommands::listings) {
            QCOMPARE(adbcommands::listpackages(listing).program, QStringLiteral("adb"));
            QCOMPARE(adbcommands::listpackages(listing).encoding, platform::Encoding::Utf8);
        }
    }

    // QTest runs this before packagenames() and calls that test once for each row. The values of a
    // row must follow the order of the columns: first output, then names.
    void packagenames_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<Names>("names");
        const QStringList three{QStringLiteral("com.android.chrome"), QStringLiteral("com.sec.android.app.sbrowser"),
                                QStringLiteral("jp.naver.line.android")};
        QTest::newRow("plain") << QStringLiteral("package:com.android.chrome\npackage:com.sec.android.app.sbrowser\n"
                                                 "package:jp.naver.line.android\n")
                               << Names(three);
        // Line ends and blanks must not become part of a name: "
        // package:com.sec.android.app.sbrowser \r\n" has to give the same name as the plain row.
        QTest::newRow("CR LF, blank lines, blanks around")
            << QStringLiteral("\r\npackage:com.android.chrome\r\n\r\n  package:com.sec.android.app.sbrowser \r\n"
                              "package:jp.naver.line.android\r\n\r\n")
            << Names(three);
        // Install folders can hold '=' themselves. In the second line the first '=' stands right
        // after "~~Xq1", so cutting there would leave "=/com.sec.android.app.sbrowser-AbC==/..."
        // instead of the name.
        QTest::newRow("with the file (-f): the name after the last '='")
            << QStringLiteral("package:/product/app/Chrome/Chrome.apk=com.android.chrome\n"
                              "package:/data/app/~~Xq1==/com.sec.android.app.sbrowser-AbC==/"
                              "base.apk=com.sec.android.app.sbrowser\n"
                              "package:/data/app/jp.naver.line.android-1/base.apk=jp.naver.line.android\n")
            << Names(three);
        QTest::newRow("adb starting its server first")
            << QStringLiteral("* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"
                              "package:com.android.chrome\npackage:com.sec.android.app.sbrowser\n"
                              "package:jp.naver.line.android\n")
            << Names(three);
        // A line that is no package does not spoil the listing as long as a package line follows.
        // The error rows further down have no package line, and there the whole output is
        // rejected.
        QTest::newRow("a warning of the phone's linker before the list")
            << QStringLiteral("WARNING: linker: libdvm.so has text relocations. This is wasting memory and is a "
                              "security risk. Please fix.\npackage:com.android.chrome\n")
            << Names(QStringList{QStringLiteral("com.android.chrome")});
        // A phone may have nothing to list, for example no disabled apps, so silence counts as an
        // answer and not as an error.
        QTest::newRow("an empty list") << QString() << Names(QStringList());
        QTest::newRow("an empty list, only line ends") << QStringLiteral("\r\n\n") << Names(QStringList());
        QTest::newRow("an empty list, only adb's own lines")
            << QStringLiteral("* daemon started successfully\n") << Names(QStringList());
        // From here the rows expect no value: a caller must be able to tell a failed listing from
        // an empty one, or a phone that refused to answer would look like a phone without apps.
        QTest::newRow("error: an option the phone lacks") << QStringLiteral("Error: Unknown option: -u\n") << Names();
        QTest::newRow("error: no package service") << QStringLiteral("cmd: Can't find service: package\r\n") << Names();
        QTest::newRow("error: no pm") << QStringLiteral("/system/bin/sh: pm: not found\n") << Names();
        QTest::newRow("error: an exception")
            << QStringLiteral("Exception occurred while executing 'list':\njava.lang.SecurityException: Shell does "
                              "not have permission to access user 0\n\tat com.android.server.am.UserController\n")
            << Names();
        // The nameless line is dropped by itself. It neither adds an empty name nor turns the rest
        // of the list into an error.
        QTest::newRow("a 'package:' line without a name is no app")
            << QStringLiteral("package:\npackage:com.android.chrome\n")
            << Names(QStringList{QStringLiteral("com.android.chrome")});
    }

    void packagenames()
    {
        QFETCH(QString, output);
        QFETCH(Names, names);
        // Comparing the optionals also checks whether there is a value, so an empty list given for
        // an error message fails here.
        QCOMPARE(adbcommands::packagenames(output), names);
    }

    // Each app once, its state from the listings it is in, the user's apps first, then the phone's own, each
    // group in name order (case aside).
    void apps()
    {
        // The order here is mixed on purpose, and one name starts with a capital, so the expected
        // order can only come from sorting.
        const QStringList all{
            QStringLiteral("com.android.chrome"),           QStringLiteral("Jp.co.app"),
            QStringLiteral("com.facebook.katana"),          QStringLiteral("com.samsung.android.bixby"),
            QStringLiteral("com.sec.android.app.sbrowser"), QStringLiteral("jp.naver.line.android"),
            QStringLiteral("com.google.android.youtube")};
        // com.facebook.katana is in the full listing but not in this one, which is what makes it
        // Removed below.
        const QStringList installed{
            QStringLiteral("com.android.chrome"),        QStringLiteral("Jp.co.app"),
            QStringLiteral("com.samsung.android.bixby"), QStringLiteral("com.sec.android.app.sbrowser"),
            QStringLiteral("jp.naver.line.android"),     QStringLiteral("com.google.android.youtube")};
        // Both names are in the installed listing too, so being disabled has to win over being
        // installed.
        const QStringList disabled{QStringLiteral("com.samsung.android.bixby"),
                                   QStringLiteral("jp.naver.line.android")};
        const QStringList user{QStringLiteral("jp.naver.line.android"), QStringLiteral("Jp.co.app"),
                               QStringLiteral("com.facebook.katana")};
        // Case shows in the first group: compared by character code, "Jp.co.app" would come before
        // "com.facebook.katana", since 'J' is 74 and 'c' is 99. With case aside, c comes before j,
        // and "Jp.co" before "jp.naver".
        const QList<App> expected{
            {QStringLiteral("com.facebook.katana"), AppState::Removed, true},
            {QStringLiteral("Jp.co.app"), AppState::Enabled, true},
            {QStringLiteral("jp.naver.line.android"), AppState::Disabled, true},
            {QStringLiteral("com.android.chrome"), AppState::Enabled, false},
            {QStringLiteral("com.google.android.youtube"), AppState::Enabled, false},
            {QStringLiteral("com.samsung.android.bixby"), AppState::Disabled, false},
            {QStringLiteral("com.sec.android.app.sbrowser"), AppState::Enabled, false},
        };
        // The listings are told apart by position alone: all, installed, disabled, user. Swapping
        // two of them still compiles but changes states and origins.
        QCOMPARE(adbcommands::apps({all, installed, disabled, user}), expected);
        // A name listed twice is one app; one installed but missing from the full listing still shows.
        QCOMPARE(adbcommands::apps({{QStringLiteral("a.b"), QStringLiteral("a.b")}, {QStringLiteral("c.d")}, {}, {}}),
                 (QList<App>{{QStringLiteral("a.b"), AppState::Removed, false},
                             {QStringLiteral("c.d"), AppState::Enabled, false}}));
        QCOMPARE(adbcommands::apps({{}, {}, {}, {}}), QList<App>());
    }

    // The name is one word for the device's shell (TestAdbCommands checks the quoting itself), the success is read
    // from the output, and what the phone writes to standard error is kept for it.
    void enableAndRestore()
    {
        const QString name = QStringLiteral("com.example app's");
        // With the C++ escapes resolved this is 'com.example app'\''s'. A single-quoted shell word
        // cannot hold an apostrophe, so the quote is closed, an escaped apostrophe is added and
        // the quote is opened again.
        const QString quoted = QStringLiteral("'com.example app'\\''s'");
        QCOMPARE(adbcommands::enableapp(name).args,
                 (QStringList{QStringLiteral("shell"), QStringLiteral("pm"), QStringLiteral("enable"),
                              QStringLiteral("--user"), QStringLiteral("0"), quoted}));
        QCOMPARE(
            adbcommands::restoreapp(name).args,
            (QStringList{QStringLiteral("shell"), QStringLiteral("cmd"), QStringLiteral("package"),
                         QStringLiteral("install-existing"), QStringLiteral("--user"), QStringLiteral("0"), quoted}));
        // Without this flag a message the phone sends to standard error would be missing from the
        // text on which the verdict rests.
        QVERIFY(adbcommands::enableapp(name).withErrors);
        QVERIFY(adbcommands::restoreapp(name).withErrors);
    }

    void verdicts_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("lacking"); // the phone's Android has no install-existing
        // The rows carry the real commands, because succeeded() is given the command together with
        // its result and each of the two has its own success text.
        const Command enable = adbcommands::enableapp(QStringLiteral("com.x")),
                      restore = adbcommands::restoreapp(QStringLiteral("com.x"));
        QTest::newRow("enabled") << enable << 0 << QStringLiteral("Package com.x new state: enabled\r\n") << true
                                 << false;
        // Exit code 0 proves nothing here: without the shell protocol adb does not pass on the
        // exit code of the phone's command. Only the "new state" text makes it a success.
        QTest::newRow("enable: exit 0 without the new state (no shell protocol)")
            << enable << 0 << QStringLiteral("Error: java.lang.IllegalArgumentException: Unknown package: com.x\n")
            << false << false;
        QTest::newRow("enable: exit 0, nothing said") << enable << 0 << QString() << false << false;
        QTest::newRow("enable: exit 255")
            << enable << 255
            << QStringLiteral("Exception occurred while executing 'enable':\njava.lang.IllegalArgumentException: "
                              "Unknown package: com.x\n")
            << false << false;
        QTest::newRow("restored") << restore << 0 << QStringLiteral("Package com.x installed for user: 0\n") << true
                                  << false;
        QTest::newRow("restore: no such package")
            << restore << 1 << QStringLiteral("Package com.x doesn't exist\n") << false << false;
        // The counterpart for restoring: exit code 0 together with a failure text is still a
        // failure.
        QTest::newRow("restore: exit 0, failure said")
            << restore << 0 << QStringLiteral("Failure [not installed for 0]\n") << false << false;
        // A phone without the command is told from one without the package, so lacking is true
        // here and false for "doesn't exist", though both rows fail.
        QTest::newRow("restore: Android 7, no install-existing")
            << restore << 255 << QStringLiteral("Unknown command: install-existing\n") << false << true;
        QTest::newRow("restore: Android 6, no cmd")
            << restore << 127 << QStringLiteral("/system/bin/sh: cmd: not found\n") << false << true;
        // The same text as on Android 7 but with exit code 0, so the recognition has to rest on
        // the text.
        QTest::newRow("restore: no install-existing, exit 0 (no shell protocol)")
            << restore << 0 << QStringLiteral("Unknown command: install-existing\n") << false << true;
    }

    void verdicts()
    {
        QFETCH(Command, command);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(bool, ok);
        QFETCH(bool, lacking);
        // The result is filled in by hand, so no adb and no phone are needed. It is marked as
        // started, since the rows are about commands that did run.
        platform::CommandResult result;
        result.started = true;
        result.exitCode = exitCode;
        result.output = output;
        QCOMPARE(adbcommands::succeeded(command, result), ok);
        // This check sees only the output, neither the command nor the exit code. The enable rows
        // therefore also make sure that "Unknown package" is not taken for "Unknown command".
        QCOMPARE(adbcommands::lacksinstallexisting(output), lacking);
    }
};

// The tests need no window, so this main sets up a QCoreApplication and runs without a display.
QTEST_GUILESS_MAIN(TestAppReaders)
#include "TestAppReaders.moc"

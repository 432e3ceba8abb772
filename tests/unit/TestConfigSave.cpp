/*
 * Checks what saving the settings leaves behind in config.json, in the dialogs and in the history.
 * A test typically puts a starting file into a temporary work folder, calls savesettings or
 * setting_save, compares the file byte for byte with text built by savedFile or joinLines, and
 * lists the folder to catch leftovers. ScriptedDialogs has to be told of an expected box before
 * the save that opens it. The failure tests block writing through Block or, in a child process,
 * through a file-size limit.
 */
#include "ScriptedDialogs.h"
#include "TempWorkdir.h"
#include "TestConfigSupport.h"
#include "TestInit.h"
#include "commands/setting.h"
#include "myfunction/config.h"
#include "myvariable/myvariable.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvex;
using namespace configtest;

namespace {
const QString savedBox = QStringLiteral("info:設定を保存しました");
const QString savedEntry = QStringLiteral("設定の変更をしました\n");
const QString saveFailedBox = QStringLiteral("error:設定を保存できませんでした");
const QString configName = QStringLiteral("config.json");

// The four values in the order savesettings and savedFile take them. Rows fill it by position, so
// Values{true, false, true, false} means update and discord on, log and gui off; reordering the
// members would silently change the meaning of the rows.
struct Values
{
    bool update, log, discord, gui;
};
} // namespace
Q_DECLARE_METATYPE(Values)

class TestConfigSave : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this before each data row, not just once per test function. settingSave and
    // cannotWrite compare the complete history, so an entry left by an earlier row would fail
    // them.
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
    }

    void keepsWhatItRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QByteArray>("expected");
        // Existing settings keep their place and take the new value: new-gui stays first and turns
        // from true to false. update-bypass, which the file lacks, goes to the end of Settings.
        // The version stays a string, the input's own spacing is dropped, and characters outside
        // ASCII come back escaped, the emoji as the surrogate pair d83d de00.
        QTest::newRow("order, unknown members and version kept, missing setting appended")
            << QByteArray(R"({"version": "2.7", "Settings": {"new-gui": true, "theme": "dark", "save-log": false,
                             "discord-rpc": true}, "extra": {"name": "é😀", "list": [1, 2.5]}})")
            << Values{true, true, false, false}
            << joinLines({"{", "    \"version\": \"2.7\",", "    \"Settings\": {", "        \"new-gui\": false,",
                          "        \"theme\": \"dark\",", "        \"save-log\": true,",
                          "        \"discord-rpc\": false,", "        \"update-bypass\": true", "    },",
                          "    \"extra\": {", "        \"name\": \"\\u00e9\\ud83d\\ude00\",", "        \"list\": [",
                          "            1,", "            2.5", "        ]", "    }", "}"});
        // Bytes of another encoding are read in the system's: on a Japanese Windows "テスト" in code page 932;
        // where the system's encoding is UTF-8 they are not valid and each stands as a replacement character.
        QTest::newRow("unknown member in the system's encoding")
            << QByteArray("{\"Settings\": {}, \"version\": 2.7, \"extra\": \"\x83\x65\x83\x58\x83\x67\"}")
            << Values{false, false, false, false}
            << joinLines({"{", "    \"Settings\": {", "        \"update-bypass\": false,", "        \"save-log\": false,",
                          "        \"discord-rpc\": false,", "        \"new-gui\": false", "    },",
                          "    \"version\": 2.7,",
#ifdef Q_OS_WIN
                          "    \"extra\": \"\\u30c6\\u30b9\\u30c8\"",
#else
                          "    \"extra\": \"\\ufffde\\ufffdX\\ufffdg\"",
#endif
                          "}"});
        // The replacement hits the version alone, as 2.7 occurs nowhere else in the default file.
        // The expected text gets the same change, so a save that raised the version would fail
        // here.
        QTest::newRow("another version kept")
            << defaultFile(false).replace("2.7", "2.6") << Values{true, true, false, true}
            << savedFile(true, true, false, true).replace("2.7", "2.6");
        // A number, a text, a null and an array give way to true or false in place, whatever they
        // might be taken to mean: the "yes" of save-log becomes false because the save passes
        // false.
        QTest::newRow("values that are not booleans become literals")
            << QByteArray(R"({"Settings": {"update-bypass": 0, "save-log": "yes", "discord-rpc": null,
                             "new-gui": [1]}, "version": 2.7})")
            << Values{true, false, true, false} << savedFile(true, false, true, false);
        QTest::newRow("empty Settings gets the four in order")
            << QByteArray(R"({"Settings": {}, "version": 2.7})") << Values{false, true, true, false}
            << savedFile(false, true, true, false);
        QTest::newRow("no version stays without one")
            << QByteArray(R"({"Settings": {"save-log": true}})") << Values{false, false, false, false}
            << joinLines({"{", "    \"Settings\": {", "        \"save-log\": false,",
                          "        \"update-bypass\": false,", "        \"discord-rpc\": false,",
                          "        \"new-gui\": false", "    }", "}"});
    }

    // A save changes the four settings of the file as it is now, and nothing else.
    void keepsWhatItRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(Values, values);
        QFETCH(QByteArray, expected);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        QVERIFY(writeBytes(dir.filePath(configName), content));
        QVERIFY(myfunction::savesettings(myfunction::getconfigjsonpath(), myfunction::DefaultSet::New, values.update,
                                         values.log, values.discord, values.gui));
        QCOMPARE(readBytes(dir.filePath(configName)), expected);
        // The folder may hold nothing but config.json afterwards, so a temporary or backup file
        // left by the save fails the test.
        QCOMPARE(entriesOf(dir.path()), QStringList({configName}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void fallsBackOnDefaults_data()
    {
        QTest::addColumn<bool>("newFrontEnd");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        const QList<std::tuple<const char *, bool, QByteArray>> rows{
            {"removed", false, {}},
            {"empty", true, {}},
            {"invalid JSON", true, "{\"Settings\": {"},
            {"an array", true, "[]"},
            {"no Settings", true, R"({"version": 2.7, "x": 1})"},
            {"Settings a text", true, R"({"Settings": "on", "version": 2.7})"},
            {"nested 100,000 deep", true, deeplyNested()},
        };
        for (const bool newFrontEnd : {true, false})
            for (const auto &[name, present, content] : rows)
                QTest::addRow("%s: %s", newFrontEnd ? "new" : "classic", name) << newFrontEnd << present << content;
    }

    // A file that is gone or damaged gives way to the front-end's default set with the four values.
    void fallsBackOnDefaults()
    {
        QFETCH(bool, newFrontEnd);
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        if (present)
            QVERIFY(writeBytes(dir.filePath(configName), content));
        const auto set = newFrontEnd ? myfunction::DefaultSet::New : myfunction::DefaultSet::Classic;
        // The values differ from the defaults where it shows: save-log goes from false to true and
        // discord-rpc from true to false, so a file holding the untouched default set would not
        // pass.
        QVERIFY(myfunction::savesettings(QStringLiteral("./config.json"), set, false, true, false, newFrontEnd));
        QCOMPARE(readBytes(dir.filePath(configName)), savedFile(false, true, false, newFrontEnd));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // A link to a good file stays a link: the save replaces the target's content, wherever the target lies.
    void saveThroughLink()
    {
        QTemporaryDir outside;
        const QString target = outside.filePath(QStringLiteral("tarvex.json"));
        // All four values of this file are flipped by the save below: false, false, true, true
        // becomes true, true, false, false.
        QVERIFY(writeBytes(target, defaultFile(true)));
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        const QString path = dir.filePath(configName);
        const QString why = makeSymLink(target, path);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(myfunction::savesettings(QStringLiteral("./config.json"), myfunction::DefaultSet::Classic, true, true,
                                         false, false));
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(QFileInfo(path).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        QCOMPARE(readBytes(target), savedFile(true, true, false, false));
        QCOMPARE(entriesOf(dir.path()), QStringList({configName}));
        QCOMPARE(entriesOf(outside.path()), QStringList({QStringLiteral("tarvex.json")}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void fileSizeLimit_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("survives");
        QTest::newRow("set up as the program") << QStringLiteral("prepared") << true;
        QTest::newRow("not set up: the signal ends the process") << QStringLiteral("bare") << false;
    }

    // Under a file-size limit (ulimit -f 0) a save fails with its error box; without the program's set-up the
    // limit's signal ends the process instead, which the second row shows of the probe itself.
    void fileSizeLimit()
    {
#ifdef Q_OS_WIN
        QSKIP("no file-size limit or SIGXFSZ on Windows");
#else
        QFETCH(QString, setup);
        QFETCH(bool, survives);
        TempWorkdir dir;
        QProcess probe;
        probe.setWorkingDirectory(dir.path());
        // Runs in the child between fork and exec. Both the signal disposition and the limit
        // survive exec, so the probe starts with them while the test process keeps its own. Only
        // the soft limit drops to 0; the hard limit stays as it was.
        probe.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_DFL); // as a shell leaves it
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        probe.start(QStringLiteral(SAVE_LIMIT_PROBE_PATH), {setup});
        QVERIFY(probe.waitForFinished(60000));
        // SIGXFSZ at its default action kills the probe, which QProcess reports as a crash. The
        // exit code and output have no meaning for this row, so it returns before they are
        // compared.
        if (!survives) {
            QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
            return;
        }
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 1); // the save reports failure
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), saveFailedBox + QLatin1Char('\n'));
        // A file may still be created under a limit of 0, just not filled, so an empty leftover
        // would show up here.
        QCOMPARE(entriesOf(dir.path()), QStringList());
#endif
    }

    // The box comes first; the history entry follows its dismissal.
    void settingSave()
    {
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        QVERIFY(writeBytes(dir.filePath(configName), defaultFile(true)));
        QByteArray atBox;
        // Queued first because the box opens inside setting_save. The lambda reads the file while
        // the box is up, which shows that the save was already on disk then. A QCOMPARE failing in
        // it returns from the lambda alone; atBox then stays empty and the comparison after the
        // save fails as well.
        dialogs.dismiss([&](const ScriptedDialogs::Request &request) {
            QCOMPARE(request.logSize, 0);
            atBox = readBytes(dir.filePath(configName));
        });
        setting::setting_save(true, true, false, false);
        QCOMPARE(dialogs.log(), QStringList({savedBox}));
        QCOMPARE(atBox, savedFile(true, true, false, false));
        QCOMPARE(myvariable::get_log(), QStringList({savedEntry}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void cannotWrite_data()
    {
        QTest::addColumn<Blocker>("blocker");
        QTest::addColumn<bool>("newFrontEnd");
        for (const bool newFrontEnd : {true, false}) {
            const char *name = newFrontEnd ? "setting_save" : "classic save";
            QTest::addRow("%s, read-only folder", name) << Blocker::ReadOnlyFolder << newFrontEnd;
            QTest::addRow("%s, disk full", name) << Blocker::NoSpace << newFrontEnd;
            QTest::addRow("%s, a directory named config.json", name) << Blocker::DirectoryInPlace << newFrontEnd;
        }
    }

    // An unwritable file: one error box, no success box, no history entry, the old file whole.
    void cannotWrite()
    {
        QFETCH(Blocker, blocker);
        QFETCH(bool, newFrontEnd);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        const QString path = dir.filePath(configName);
        // For DirectoryInPlace the path must stay free, since Block creates the directory there; a
        // file in its place would stop mkpath.
        if (blocker != Blocker::DirectoryInPlace)
            QVERIFY(writeBytes(path, defaultFile(true)));
        QStringList before;
        bool saved = true;
        {
            // The inner scope ends the blocker before anything is checked: its destructor gives
            // back the size limit and the folder's permissions, without which the folder could not
            // be cleared afterwards.
            Block block(blocker, dir.path(), path);
            if (!block.unavailable().isEmpty())
                QSKIP(qPrintable(block.unavailable()));
            // Taken with the blocker in place, so the directory made by DirectoryInPlace counts as
            // already there and only what the save adds makes a difference.
            before = entriesOf(dir.path());
            dialogs.dismiss();
            if (newFrontEnd)
                setting::setting_save(true, true, false, false);
            else
                saved = myfunction::savesettings(QStringLiteral("./config.json"), myfunction::DefaultSet::Classic, true,
                                                 true, false, false);
        }
        if (!newFrontEnd)
            QVERIFY(!saved);
        QCOMPARE(dialogs.log(), QStringList({saveFailedBox}));
        QCOMPARE(myvariable::get_log(), QStringList());
        QCOMPARE(entriesOf(dir.path()), before);
        if (blocker != Blocker::DirectoryInPlace)
            QCOMPARE(readBytes(path), defaultFile(true));
        VERIFY_DIALOGS_DONE(dialogs);
    }
};

QTEST_GUILESS_MAIN(TestConfigSave)
#include "TestConfigSave.moc"

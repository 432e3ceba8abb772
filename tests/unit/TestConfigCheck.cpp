/*
 * Puts a prepared config.json into a temporary working folder, runs the start check there and
 * compares what it leaves behind: history texts, dialog texts, the bytes on disk and the folder's
 * entries. The check finds its file by a relative path, so the folder has to be in place before
 * the file is written and the check runs. runStartCheck() brings both front-ends to one list of
 * texts, which lets one table of rows serve both. The history is shared by the whole process and
 * is cleared before every row. The last tests call the path, reading and truth functions directly.
 */
#include "ScriptedDialogs.h"
#include "TempWorkdir.h"
#include "TestConfigSupport.h"
#include "TestInit.h"
#include "myfunction/config.h"
#include "platform/Json.h"
#include "myvariable/myvariable.h"

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvex;
using namespace configtest;

namespace {
// These texts are compared whole with what the check reports, so a change of wording in the
// program has to be repeated here. They carry no line feed, because runStartCheck() strips it from
// the new front-end's entries.
const QString created = QStringLiteral("configファイルを作成しました");
const QString loaded = QStringLiteral("configファイルを読み込みました");
const QString otherVersion = QStringLiteral("configファイルが現在のバージョンと異なるので、再作成しました。");
const QString faulty = QStringLiteral("configファイルの記述に問題があったため、新しくconfigファイルを作成しました");
// Unlike the four texts above, this one is expected in the dialog log, and the history stays empty
// when it appears.
const QString checkFailed = QStringLiteral("error:configファイルを書き込めませんでした");

const QString configName = QStringLiteral("config.json");
const QString backupName = QStringLiteral("config.json.bak");

// Runs the start check of one front-end and gives its history entries, without their line ends.
QStringList runStartCheck(bool newFrontEnd)
{
    QStringList texts;
    if (!newFrontEnd) {
        // The classic check hands its texts to a callback, which collects them in order. It is
        // given its path explicitly, relative to the working folder, while config_check() below
        // takes no path and leaves its texts in the shared log.
        myfunction::startcheck(myfunction::DefaultSet::Classic, QStringLiteral("./config.json"),
                               [&texts](const QString &text) { texts << text; });
        return texts;
    }
    myfunction::config_check();
    // The entry is a copy, so chop() below shortens only the text being returned and leaves the
    // log as it was.
    for (QString entry : myvariable::get_log()) {
        // QCOMPARE leaves a failing test by a plain return and cannot be used in a function that
        // returns a value. An entry without its line feed therefore becomes a marker text that
        // matches no expected list, and the caller's comparison fails with the entry in its
        // message.
        if (!entry.endsWith(QLatin1Char('\n')))
            return {QStringLiteral("<entry without line feed: %1>").arg(entry)};
        entry.chop(1);
        texts << entry;
    }
    return texts;
}

// A current file whose Settings hold, besides the four, a member nesting the whole document `depth` deep.
QByteArray nestedMember(int depth)
{
    // The document's object is level 1 and Settings is level 2, so the arrays make up the rest:
    // depth 5 gives "[[[]]]", three arrays at levels 3 to 5. The depth must be at least 3, since
    // with no array the member "x" would have no value and the text would not be JSON.
    const int arrays = depth - 2; // inside the document's object and Settings
    return R"({"Settings": {"update-bypass": false, "save-log": false, "discord-rpc": true, "new-gui": true, "x": )" +
           QByteArray(arrays, '[') + QByteArray(arrays, ']') + R"(}, "version": 2.7})";
}

const char *setName(bool newFrontEnd)
{
    return newFrontEnd ? "new" : "classic";
}
} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without that ending. Each QFETCH must match a column of its table
// in both name and type. init() runs before every row, not just once per test.
class TestConfigCheck : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        // The log outlives a single row. Without this reset the entries of earlier rows would show
        // up in the lists that later rows compare.
        myvariable::reset();
    }

    void firstStart_data()
    {
        QTest::addColumn<bool>("newFrontEnd");
        QTest::newRow("new front-end") << true;
        QTest::newRow("classic front-end") << false;
    }

    // No file: the front-end's default set is written byte for byte, then read back.
    void firstStart()
    {
        QFETCH(bool, newFrontEnd);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        QCOMPARE(runStartCheck(newFrontEnd), QStringList({created, loaded}));
        QCOMPARE(readBytes(dir.filePath(configName)), defaultFile(newFrontEnd));
        QCOMPARE(entriesOf(dir.path()), QStringList({configName}));
        QVERIFY(dialogs.log().isEmpty());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void defaultSetsDifferInLineSix()
    {
        const QList<QByteArray> fresh = defaultFile(true).split('\n');
        const QList<QByteArray> classic = defaultFile(false).split('\n');
        QCOMPARE(fresh.size(), 9);
        // Both sides of the comparison are booleans: at index 5, the sixth line, the two files
        // must differ, and at every other index they must be equal. A difference that moved to
        // another line fails just like an additional one.
        for (int line = 0; line < fresh.size(); ++line)
            QCOMPARE(fresh.at(line) == classic.at(line), line != 5);
        // A final line feed would already show as a tenth piece above. A final carriage return
        // would not, because split() leaves it inside the last piece.
        QVERIFY(!defaultFile(true).endsWith('\n') && !defaultFile(true).endsWith('\r'));
    }

    void acceptedUntouched_data()
    {
        QTest::addColumn<bool>("newFrontEnd");
        QTest::addColumn<QByteArray>("content");
        // The fragment has no outer braces, so that a row can put the version after it or, as in
        // the CR LF row, before it.
        const QByteArray settings = R"("Settings": {"update-bypass": true, "save-log": true, "discord-rpc": false,
                                        "new-gui": false})";
        for (const bool newFrontEnd : {true, false}) {
            // The version is judged by its numeric value: the text "2.7" and the number 2.70 both
            // count as 2.7. As the bytes are compared afterwards, the check may not rewrite either
            // of them in a uniform spelling.
            QTest::addRow("%s: version as text 2.7", setName(newFrontEnd))
                << newFrontEnd << "{" + settings + R"(, "version": "2.7"})";
            QTest::addRow("%s: version 2.70", setName(newFrontEnd))
                << newFrontEnd << "{" + settings + R"(, "version": 2.70})";
            QTest::addRow("%s: other front-end's set", setName(newFrontEnd))
                << newFrontEnd << defaultFile(!newFrontEnd);
        }
        QTest::newRow("unknown members, other order, CR LF")
            << true << QByteArray("{\r\n\"x\": [1, 2],\r\n\"version\": 2.7, " + settings + "\r\n}\r\n");
        // This is the accepting side of the depth limit. The row with maxDepth + 1 in
        // replaced_data() is the refusing side, so the two together pin the limit to one exact
        // level.
        QTest::newRow("an unknown member nested as deep as allowed")
            << true << nestedMember(platform::json::maxDepth);
        // The four settings have to be present, but their types do not matter here. A missing one
        // makes the file faulty, as the last rows of replaced_data() show.
        QTest::newRow("settings that are not booleans")
            << true << QByteArray(R"({"Settings": {"update-bypass": null, "save-log": "no", "discord-rpc": 0,
                             "new-gui": []}, "version": 2.7})");
    }

    // The current version, however written, is accepted and the file is not touched.
    void acceptedUntouched()
    {
        QFETCH(bool, newFrontEnd);
        QFETCH(QByteArray, content);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        QVERIFY(writeBytes(dir.filePath(configName), content));
        // The single entry shows that the check went straight to loading. A rewritten file would
        // have brought a different or an additional entry.
        QCOMPARE(runStartCheck(newFrontEnd), QStringList({loaded}));
        QCOMPARE(readBytes(dir.filePath(configName)), content);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void replaced_data()
    {
        QTest::addColumn<bool>("newFrontEnd");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("entry");
        const QByteArray settings = R"("Settings": {"update-bypass": true, "save-log": true, "discord-rpc": false,
                                        "new-gui": true})";
        // The version is judged before Settings: {"version": 2.6} counts as another version
        // although Settings is missing, while {"version": 2.7} without Settings is faulty. A
        // version that is absent or cannot be taken as a number is faulty too. The "not text" row
        // states its length of 4 because the zero byte inside would otherwise end the content
        // after two bytes.
        const QList<std::tuple<const char *, QByteArray, QString>> rows{
            {"version 2.6", "{" + settings + R"(, "version": 2.6})", otherVersion},
            {"version 3", "{" + settings + R"(, "version": 3})", otherVersion},
            {"version text 2.6", "{" + settings + R"(, "version": "2.6"})", otherVersion},
            {"version 2.71", "{" + settings + R"(, "version": 2.71})", otherVersion},
            {"version 2.6 without Settings", R"({"version": 2.6})", otherVersion},
            {"empty file", "", faulty},
            {"blanks only", " \n\t", faulty},
            {"invalid JSON", R"({"Settings": {"save-log": true,}, "version": 2.7})", faulty},
            {"truncated", defaultFile(true).left(40), faulty},
            {"not text", QByteArray("\xff\xfe\x00{", 4), faulty},
            {"array", "[" + defaultFile(true) + "]", faulty},
            {"number", "2.7", faulty},
            {"text", R"("config")", faulty},
            {"null", "null", faulty},
            {"no Settings", R"({"version": 2.7})", faulty},
            {"Settings an array", R"({"Settings": [true, true, true, true], "version": 2.7})", faulty},
            {"Settings a boolean", R"({"Settings": true, "version": 2.7})", faulty},
            {"no version", "{" + settings + "}", faulty},
            {"version null", "{" + settings + R"(, "version": null})", faulty},
            {"version text not a number", "{" + settings + R"(, "version": "v2.7"})", faulty},
            {"version a boolean", "{" + settings + R"(, "version": true})", faulty},
            {"version an object", "{" + settings + R"(, "version": {"major": 2}})", faulty},
            {"nested 100,000 deep", deeplyNested(), faulty},
            {"nested one level too deep", nestedMember(platform::json::maxDepth + 1), faulty},
        };
        // The 24 entries run once per front-end, which gives 48 rows. The expected entry is the
        // same for both; only the default set written afterwards differs.
        for (const bool newFrontEnd : {true, false})
            for (const auto &[name, content, entry] : rows)
                QTest::addRow("%s: %s", setName(newFrontEnd), name) << newFrontEnd << content << entry;
        for (const char *missing : {"update-bypass", "save-log", "discord-rpc", "new-gui"}) {
            // Starting from the current default record leaves the missing setting as the sole
            // defect, so the row cannot fail because of its version or its shape. A fresh record
            // is made for each name, and one row never lacks two settings.
            auto record = myfunction::defaultconfig(myfunction::DefaultSet::New);
            record["Settings"].erase(missing);
            QTest::addRow("new: no %s", missing) << true << QByteArray::fromStdString(record.dump()) << faulty;
        }
    }

    // Another version, content that does not parse and content of the wrong shape are all replaced by the
    // running front-end's default set, with one history entry. What does not parse is kept as config.json.bak.
    void replaced()
    {
        QFETCH(bool, newFrontEnd);
        QFETCH(QByteArray, content);
        QFETCH(QString, entry);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        QVERIFY(writeBytes(dir.filePath(configName), content));
        QCOMPARE(runStartCheck(newFrontEnd), QStringList({entry}));
        QCOMPARE(readBytes(dir.filePath(configName)), defaultFile(newFrontEnd));
        // A copy is expected for every faulty row, also for content that parses but has the wrong
        // shape, such as the bare number 2.7. A file of another version is replaced without one,
        // and the folder then holds config.json alone.
        if (entry == faulty) {
            QCOMPARE(entriesOf(dir.path()), QStringList({configName, backupName}));
            QCOMPARE(readBytes(dir.filePath(backupName)), content);
        } else {
            QCOMPARE(entriesOf(dir.path()), QStringList({configName}));
        }
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void cannotWrite_data()
    {
        QTest::addColumn<Blocker>("blocker");
        QTest::addColumn<QByteArray>("content"); // the file before the check; empty: none
        // The empty Settings do not make this file faulty, because its version 2.6 is judged
        // first. These rows therefore take the path that makes no backup, while the row with "{"
        // takes the one that does.
        const QByteArray old = R"({"Settings": {}, "version": 2.6})";
        QTest::newRow("first start, read-only folder") << Blocker::ReadOnlyFolder << QByteArray();
        QTest::newRow("first start, disk full") << Blocker::NoSpace << QByteArray();
        QTest::newRow("other version, read-only folder") << Blocker::ReadOnlyFolder << old;
        QTest::newRow("other version, disk full") << Blocker::NoSpace << old;
        QTest::newRow("invalid JSON, disk full") << Blocker::NoSpace << QByteArray("{");
        QTest::newRow("a directory named config.json") << Blocker::DirectoryInPlace << QByteArray();
    }

    // A check that cannot write says so in one error box, records nothing and leaves the old file whole.
    void cannotWrite()
    {
        QFETCH(Blocker, blocker);
        QFETCH(QByteArray, content);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        const QString path = dir.filePath(configName);
        if (!content.isEmpty())
            QVERIFY(writeBytes(path, content));
        QStringList before;
        QStringList history;
        {
            // The inner braces limit the life of the Block to the check itself; the bytes and the
            // folder are compared after it has ended.
            Block block(blocker, dir.path(), path);
            if (!block.unavailable().isEmpty())
                QSKIP(qPrintable(block.unavailable()));
            // The entries are listed once the Block is in place, so a directory it puts at
            // config.json belongs to the expected state. Any temporary file or backup left by the
            // failed check would make the later list differ.
            before = entriesOf(dir.path());
            // The answer to the box has to be scripted before the check starts, because the box
            // comes up while runStartCheck() is still running.
            dialogs.dismiss();
            history = runStartCheck(true);
        }
        QCOMPARE(history, QStringList());
        QCOMPARE(dialogs.log(), QStringList({checkFailed}));
        if (!content.isEmpty())
            QCOMPARE(readBytes(path), content);
        QCOMPARE(entriesOf(dir.path()), before);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void unreadableLeftAlone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("mode 0200") << QStringLiteral("mode");
        QTest::newRow("reading fails (a link to /proc/self/mem)") << QStringLiteral("ioerror");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
        QTest::newRow("a link to /dev/zero") << QStringLiteral("devzero");
        QTest::newRow("2 MiB, far above any settings file") << QStringLiteral("oversize");
    }

    // A read error is not bad content: the file stays as it is (a link stays a link), nothing is recorded, no box;
    // one line on standard error says why, and every setting then counts as false. What is no regular file (a
    // FIFO, a device) or is far too big to be a settings file cannot be read either, and its read returns at once.
    void unreadableLeftAlone()
    {
        QFETCH(QString, how);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        const QString path = dir.filePath(configName);
        const QByteArray good = defaultFile(true);
        // Only the rows made by makeOddFile() are listed. A new row of that sort needs an entry
        // here, since value() returns a default-constructed OddFile for an unknown key instead of
        // failing.
        const QMap<QString, OddFile> odd{{QStringLiteral("fifo"), OddFile::Fifo},
                                         {QStringLiteral("devzero"), OddFile::DevZeroLink},
                                         {QStringLiteral("oversize"), OddFile::Oversize}};
        if (how == QLatin1String("mode")) {
            QVERIFY(writeBytes(path, good));
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
            // The superuser can read a file whatever its permission bits say. If the bytes still
            // come back, the intended read error cannot be produced this way and the row is
            // skipped.
            if (readBytes(path) == good)
                QSKIP("permission bits do not stop this user (root) from reading; the other row runs as root");
        } else if (how == QLatin1String("ioerror")) {
            // Reading the process's own memory at offset 0 fails (nothing is mapped there), for root too.
            if (!QFile::exists(QStringLiteral("/proc/self/mem")))
                QSKIP("no /proc/self/mem here");
            const QString why = makeSymLink(QStringLiteral("/proc/self/mem"), path);
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
        } else {
            const QString why = makeOddFile(odd.value(how), path);
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
        }
        const QFileInfo before(path);
        // The kind is noted before the check and compared afterwards, which catches a FIFO or a
        // link that was replaced by a regular file under the same name.
        const QString kind = entryKind(path);
        const QString warning = QStringLiteral("config\\.json cannot be read \\(.+\\); it is left as it is and its "
                                               "settings count as false");
        // The expectation must be registered before the check, as it applies only to later
        // messages, and the row fails if no matching warning arrives. The ".+" in the pattern
        // demands some reason between the parentheses without fixing its wording, which may depend
        // on the system.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        {
            // Opening a FIFO for ordinary reading blocks until some process opens it for writing,
            // which would hang the whole test run. The guard covers both reads below, and freed()
            // tells whether such a wait had to be ended.
            HangGuard guard(path);
            QCOMPARE(runStartCheck(true), QStringList());
            QVERIFY(!myfunction::settingtrue(myfunction::getconfigjson(), "discord-rpc"));
            QVERIFY2(!guard.freed(), "the read waited for a writer of the FIFO");
        }
        QVERIFY(dialogs.log().isEmpty());
        QCOMPARE(entriesOf(dir.path()), QStringList({configName}));
        const QFileInfo after(path);
        QCOMPARE(entryKind(path), kind);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
        QCOMPARE(after.permissions(), before.permissions());
        // Time and size are compared only where the test made a regular file of its own. For a
        // link QFileInfo reports those of the target, here an entry of /proc or /dev that the test
        // does not control.
        if (how == QLatin1String("mode") || how == QLatin1String("oversize")) {
            QCOMPARE(after.lastModified(), before.lastModified());
            QCOMPARE(after.size(), before.size());
        }
        if (how == QLatin1String("mode")) {
            // Read permission is given back only after the permissions were compared above.
            // Without it readBytes() could not show that the content survived.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
            QCOMPARE(readBytes(path), good);
        }
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void symbolicLink_data()
    {
        QTest::addColumn<QByteArray>("target"); // the target's content; empty: the target does not exist
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<bool>("staysLink");
        QTest::addColumn<bool>("backup");
        QTest::newRow("to notes that are not JSON")
            << QByteArray("my notes\n") << QStringList({faulty}) << false << true;
        QTest::newRow("to another version's file")
            << QByteArray(R"({"Settings": {}, "version": 2.6})") << QStringList({otherVersion}) << false << false;
        QTest::newRow("to a good file") << defaultFile(false) << QStringList({loaded}) << true << false;
        // A link to nothing is treated like a missing file, hence the two entries of a first
        // start. The new file takes the link's place; it is not created at the link's target.
        QTest::newRow("to nothing") << QByteArray() << QStringList({created, loaded}) << false << false;
    }

    // config.json -> ../notes.txt: a link that must be replaced is replaced itself by a regular file and its target
    // is never written; a link to a good file stays. The target lies outside the working folder, as in real use.
    void symbolicLink()
    {
        QFETCH(QByteArray, target);
        QFETCH(QStringList, history);
        QFETCH(bool, staysLink);
        QFETCH(bool, backup);
        QTemporaryDir outside;
        const QString notes = outside.filePath(QStringLiteral("notes.txt"));
        if (!target.isEmpty())
            QVERIFY(writeBytes(notes, target));
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        const QString path = dir.filePath(configName);
        // A relative link is resolved from the folder that holds it, so the path to the notes is
        // worked out from the working folder.
        const QString why = makeSymLink(QDir(dir.path()).relativeFilePath(notes), path);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QCOMPARE(runStartCheck(true), history);
        QCOMPARE(QFileInfo(path).isSymLink(), staysLink);
        // Reading follows a link. If it stays, the bytes are the target's; if it was replaced,
        // they are those of the new regular file.
        QCOMPARE(readBytes(path), staysLink ? target : defaultFile(true));
        // For the link to nothing the outside folder must still be empty, which shows that no file
        // was written through the dangling link.
        const QStringList outsideEntries = target.isEmpty() ? QStringList() : QStringList({QStringLiteral("notes.txt")});
        QCOMPARE(entriesOf(outside.path()), outsideEntries);
        if (!target.isEmpty())
            QCOMPARE(readBytes(notes), target);
        QCOMPARE(entriesOf(dir.path()), backup ? QStringList({configName, backupName}) : QStringList({configName}));
        if (backup)
            QCOMPARE(readBytes(dir.filePath(backupName)), target);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // One copy: the next damaged file's bytes replace the older copy, and a link standing at config.json.bak is
    // replaced, never written through.
    void backupReplaced()
    {
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        QTemporaryDir outside;
        const QString elsewhere = outside.filePath(QStringLiteral("elsewhere"));
        QVERIFY(writeBytes(elsewhere, "keep me"));
        QVERIFY(writeBytes(dir.filePath(configName), "{first"));
        QCOMPARE(runStartCheck(true), QStringList({faulty}));
        QCOMPARE(readBytes(dir.filePath(backupName)), QByteArray("{first"));

        // The test runs three checks within one row, and init() does not run between them. Without
        // this reset the second check would return the faulty entry twice.
        myvariable::reset();
        QVERIFY(writeBytes(dir.filePath(configName), "{second"));
        QCOMPARE(runStartCheck(true), QStringList({faulty}));
        QCOMPARE(readBytes(dir.filePath(backupName)), QByteArray("{second"));

        // The copy from the second check has to go first, because a link cannot be created under a
        // name that is already in use.
        QVERIFY(QFile::remove(dir.filePath(backupName)));
        const QString why = makeSymLink(elsewhere, dir.filePath(backupName));
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        myvariable::reset();
        QVERIFY(writeBytes(dir.filePath(configName), "{third"));
        QCOMPARE(runStartCheck(true), QStringList({faulty}));
        QVERIFY(!QFileInfo(dir.filePath(backupName)).isSymLink());
        QCOMPARE(readBytes(dir.filePath(backupName)), QByteArray("{third"));
        // Had the copy been written through the link, this file would now hold "{third".
        QCOMPARE(readBytes(elsewhere), QByteArray("keep me"));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void backupPermissions_data()
    {
        QTest::addColumn<int>("original");   // the damaged file's permission bits
        QTest::addColumn<bool>("olderCopy"); // a readable copy of an earlier start is there
        QTest::newRow("0600") << 0600 << false;
        // Here the old copy's wider permissions must not carry over. Overwriting that file in
        // place would normally keep its 0644, but 0600 is expected.
        QTest::newRow("0600, over an older 0644 copy") << 0600 << true;
        QTest::newRow("0640") << 0640 << false;
        QTest::newRow("0644") << 0644 << false;
    }

    // The copy of a damaged file is no more readable than the file was: it has the original's permission bits.
    void backupPermissions()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows files carry no Unix permission bits");
#else
        QFETCH(int, original);
        QFETCH(bool, olderCopy);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        const QString path = dir.filePath(configName);
        const QString backup = dir.filePath(backupName);
        QVERIFY(writeBytes(path, "{damaged"));
        // The bits are set explicitly because those of a newly written file depend on the umask of
        // the process.
        QVERIFY(QFile::setPermissions(path, unixPermissions(original)));
        if (olderCopy) {
            QVERIFY(writeBytes(backup, "{older"));
            QVERIFY(QFile::setPermissions(backup, unixPermissions(0644)));
        }
        QCOMPARE(runStartCheck(true), QStringList({faulty}));
        QCOMPARE(readBytes(backup), QByteArray("{damaged"));
        // Both values are compared as octal text, so a mismatch is reported as 644 against 600 and
        // not as 420 against 384.
        QCOMPARE(QString::number(unixBits(QFileInfo(backup).permissions()), 8), QString::number(original, 8));
        VERIFY_DIALOGS_DONE(dialogs);
#endif
    }

    // Without its copy a damaged file is not replaced: the check says it could not write and leaves it whole.
    void noBackupNoReplacement()
    {
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        QVERIFY(writeBytes(dir.filePath(configName), "{typo"));
        // A directory under the backup's name keeps the copy from being put there, while
        // config.json itself could still be written. The refusal to replace it thus comes from the
        // missing copy alone.
        QVERIFY(QDir().mkpath(dir.filePath(backupName)));
        dialogs.dismiss();
        QCOMPARE(runStartCheck(false), QStringList());
        QCOMPARE(dialogs.log(), QStringList({checkFailed}));
        QCOMPARE(readBytes(dir.filePath(configName)), QByteArray("{typo"));
        QCOMPARE(entriesOf(dir.path()), QStringList({configName, backupName}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void configPath()
    {
        TempWorkdir dir;
        const QString path = myfunction::getconfigjsonpath();
        QVERIFY(QFileInfo(path).isAbsolute());
        QCOMPARE(QFileInfo(path).fileName(), configName);
        // The temporary folder may be reached through a symbolic link, so both paths are made
        // canonical before they are compared. This is done for the parent folder because
        // canonicalFilePath() returns an empty text for a file that does not exist, and this test
        // writes no config.json.
        QCOMPARE(QFileInfo(QFileInfo(path).path()).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
    }

    void reader_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("default set") << defaultFile(true) << true;
        QTest::newRow("an array is JSON") << QByteArray("[1]") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("invalid") << QByteArray("{\"Settings\":") << false;
    }

    // The reader gives no value for a missing file, an empty one or invalid JSON. It does not
    // judge the shape, so "[1]" yields a record; rejecting such a root is left to the start check.
    // Reading by the relative path must give the same record.
    void reader()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, parsed);
        TempWorkdir dir;
        QCOMPARE(myfunction::getconfigjson(), std::nullopt);
        QVERIFY(writeBytes(dir.filePath(configName), content));
        const auto record = myfunction::getconfigjson();
        QCOMPARE(record.has_value(), parsed);
        if (parsed)
            QCOMPARE(myfunction::readconfigjson(QStringLiteral("./config.json")), record);
    }

    void settingTruth_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<bool>("expected");
        // The value is inserted as raw JSON, so a text has to bring its own quotes: "no" in quotes
        // is a text, whereas bare no would make the whole file invalid.
        const auto file = [](const QByteArray &value) -> QByteArray {
            return R"({"Settings": {"new-gui": true, "save-log": )" + value + R"(}, "version": 2.7})";
        };
        // The rows fix what counts as true: null, false, zero and an empty text, list or object
        // are false, and other values are true whatever they say. That is why the texts "no" and
        // "false" and the list [0] give true.
        QTest::newRow("true") << file("true") << true;
        QTest::newRow("false") << file("false") << false;
        QTest::newRow("null") << file("null") << false;
        QTest::newRow("1") << file("1") << true;
        QTest::newRow("0") << file("0") << false;
        QTest::newRow("0.0") << file("0.0") << false;
        QTest::newRow("text no") << file(R"("no")") << true;
        QTest::newRow("text false") << file(R"("false")") << true;
        QTest::newRow("empty text") << file(R"("")") << false;
        QTest::newRow("empty list") << file("[]") << false;
        QTest::newRow("list with 0") << file("[0]") << true;
        QTest::newRow("empty object") << file("{}") << false;
        QTest::newRow("key missing") << QByteArray(R"({"Settings": {"new-gui": true}, "version": 2.7})") << false;
        QTest::newRow("Settings missing") << QByteArray(R"({"save-log": true, "version": 2.7})") << false;
        QTest::newRow("Settings a list") << QByteArray(R"({"Settings": ["save-log"], "version": 2.7})") << false;
        QTest::newRow("root a list") << QByteArray(R"([{"Settings": {"save-log": true}}])") << false;
        // One closing brace is missing at the end. The value true can be seen in the text, but a
        // file that does not parse as a whole yields no setting.
        QTest::newRow("invalid JSON") << QByteArray(R"({"Settings": {"save-log": true})") << false;
        QTest::newRow("nested 100,000 deep") << deeplyNested(R"("save-log": true, )") << false;
        QTest::newRow("no file") << QByteArray() << false;
    }

    // What the exit reads before it exports: a setting that cannot be read counts as false, and no
    // malformed file makes a reader fail.
    void settingTruth()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, expected);
        TempWorkdir dir;
        if (!content.isEmpty())
            QVERIFY(writeBytes(dir.filePath(configName), content));
        // getconfigjson() returns no value for a missing or unparsable file, and settingtrue() has
        // to accept that result as it is. The caller needs no check in between.
        QCOMPARE(myfunction::settingtrue(myfunction::getconfigjson(), "save-log"), expected);
    }
};

// This main function creates a QCoreApplication, so the tests run without a display and must not
// create widgets. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestConfigCheck)
#include "TestConfigCheck.moc"

#include "ScriptedDialogs.h"
#include "TempWorkdir.h"
#include "TestConfigSupport.h"
#include "TestInit.h"
#include "myfunction/config.h"
#include "myvariable/myvariable.h"

#include <QFileInfo>
#include <QTest>

using namespace tarvex;
using namespace configtest;

namespace {
const QString created = QStringLiteral("configファイルを作成しました");
const QString loaded = QStringLiteral("configファイルを読み込みました");
const QString otherVersion = QStringLiteral("configファイルが現在のバージョンと異なるので、再作成しました。");
const QString faulty = QStringLiteral("configファイルの記述に問題があったため、新しくconfigファイルを作成しました");
const QString checkFailed = QStringLiteral("error:configファイルを書き込めませんでした");

const QString configName = QStringLiteral("config.json");

// Runs the start check of one front-end and gives its history entries, without their line ends.
QStringList runStartCheck(bool newFrontEnd)
{
    QStringList texts;
    if (!newFrontEnd) {
        myfunction::startcheck(myfunction::DefaultSet::Classic, QStringLiteral("./config.json"),
                               [&texts](const QString &text) { texts << text; });
        return texts;
    }
    myfunction::config_check();
    for (QString entry : myvariable::get_log()) {
        if (!entry.endsWith(QLatin1Char('\n')))
            return {QStringLiteral("<entry without line feed: %1>").arg(entry)};
        entry.chop(1);
        texts << entry;
    }
    return texts;
}

const char *setName(bool newFrontEnd)
{
    return newFrontEnd ? "new" : "classic";
}
} // namespace

class TestConfigCheck : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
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
        for (int line = 0; line < fresh.size(); ++line)
            QCOMPARE(fresh.at(line) == classic.at(line), line != 5);
        QVERIFY(!defaultFile(true).endsWith('\n') && !defaultFile(true).endsWith('\r'));
    }

    void acceptedUntouched_data()
    {
        QTest::addColumn<bool>("newFrontEnd");
        QTest::addColumn<QByteArray>("content");
        const QByteArray settings = R"("Settings": {"update-bypass": true, "save-log": true, "discord-rpc": false,
                                        "new-gui": false})";
        for (const bool newFrontEnd : {true, false}) {
            QTest::addRow("%s: version as text 2.7", setName(newFrontEnd))
                << newFrontEnd << "{" + settings + R"(, "version": "2.7"})";
            QTest::addRow("%s: version 2.70", setName(newFrontEnd))
                << newFrontEnd << "{" + settings + R"(, "version": 2.70})";
            QTest::addRow("%s: other front-end's set", setName(newFrontEnd))
                << newFrontEnd << defaultFile(!newFrontEnd);
        }
        QTest::newRow("unknown members, other order, CR LF")
            << true << QByteArray("{\r\n\"x\": [1, 2],\r\n\"version\": 2.7, " + settings + "\r\n}\r\n");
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
        };
        for (const bool newFrontEnd : {true, false})
            for (const auto &[name, content, entry] : rows)
                QTest::addRow("%s: %s", setName(newFrontEnd), name) << newFrontEnd << content << entry;
        for (const char *missing : {"update-bypass", "save-log", "discord-rpc", "new-gui"}) {
            auto record = myfunction::defaultconfig(myfunction::DefaultSet::New);
            record["Settings"].erase(missing);
            QTest::addRow("new: no %s", missing) << true << QByteArray::fromStdString(record.dump()) << faulty;
        }
    }

    // Another version, content that does not parse and content of the wrong shape are all replaced by the
    // running front-end's default set, with one history entry.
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
        QCOMPARE(entriesOf(dir.path()), QStringList({configName}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void cannotWrite_data()
    {
        QTest::addColumn<Blocker>("blocker");
        QTest::addColumn<QByteArray>("content"); // the file before the check; empty: none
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
            Block block(blocker, dir.path(), path);
            if (!block.unavailable().isEmpty())
                QSKIP(qPrintable(block.unavailable()));
            before = entriesOf(dir.path());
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

    void configPath()
    {
        TempWorkdir dir;
        const QString path = myfunction::getconfigjsonpath();
        QVERIFY(QFileInfo(path).isAbsolute());
        QCOMPARE(QFileInfo(path).fileName(), configName);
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
        const auto file = [](const QByteArray &value) -> QByteArray {
            return R"({"Settings": {"new-gui": true, "save-log": )" + value + R"(}, "version": 2.7})";
        };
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
        QTest::newRow("invalid JSON") << QByteArray(R"({"Settings": {"save-log": true})") << false;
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
        QCOMPARE(myfunction::settingtrue(myfunction::getconfigjson(), "save-log"), expected);
    }
};

QTEST_GUILESS_MAIN(TestConfigCheck)
#include "TestConfigCheck.moc"

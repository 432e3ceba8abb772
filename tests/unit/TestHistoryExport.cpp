/*
 * Exports the log into a scratch working directory and compares the names and bytes found in its
 * logs folder. Entries go in through myvariable::add_log and out through setting::create_log,
 * which takes the time as an argument, so a fixed time gives a known file name. Where the text or
 * the returned result matters, myfunction::writehistoryexport is called directly. The tests go
 * from the name and the encoding to files, links and folders already standing in the way, and end
 * with the setting that decides whether an export happens.
 */
#include "ScriptedDialogs.h"
#include "TempWorkdir.h"
#include "TestConfigSupport.h"
#include "TestInit.h"
#include "commands/setting.h"
#include "myfunction/config.h"
#include "myvariable/myvariable.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace tarvex;
using namespace configtest;

namespace {
// Neither text has a line feed of its own: add_log appends one, and the classic branch of variants
// adds it by hand.
const QString loaded = QStringLiteral("configファイルを読み込みました");
const QString installed = QStringLiteral("インストール成功");
// 09:07:02 on 5 March, local time.
const QDateTime exportTime(QDate(2024, 3, 5), QTime(9, 7, 2));
// exportTime with no zero padding: 9, 7 and 2 stay single digits.
const QString stampedName = QStringLiteral("2024-3-5-9-7-2.log");

// Built from the test's own directory and not from anything the export reports, so a file written
// elsewhere shows up as missing.
QString exportPath(const TempWorkdir &dir, const QString &name = stampedName)
{
    return dir.filePath(QStringLiteral("logs/") + name);
}

// The text as the system writes it, with the platform's line ends: UTF-8 here; on Windows the ANSI code
// page, which the Wine suites set to 932 (Shift_JIS) through a Japanese locale.
QByteArray systemText(const QString &text)
{
    QString lines = text;
#ifdef Q_OS_WIN
    // Has to come before the conversion, so that the measured size includes the added carriage
    // returns.
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // wchar_t has 16 bits on Windows, the same as a QString's units, so the text can be read in
    // place; lines must stay unchanged while wide is in use.
    const auto *wide = reinterpret_cast<const wchar_t *>(lines.utf16());
    // With no output buffer the call just returns the number of bytes needed; the second call
    // fills a buffer of that size. The length is passed explicitly, so no terminating zero is
    // counted or written.
    const int size = WideCharToMultiByte(932, 0, wide, static_cast<int>(lines.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(932, 0, wide, static_cast<int>(lines.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
#else
    return lines.toUtf8();
#endif
}
} // namespace

class TestHistoryExport : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        // The log is global and outlives a test, so without this the entries of one row would turn
        // up in the next row's export.
        myvariable::reset();
    }

    void stamp_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("name");
        QTest::newRow("09:07:02 on 5 March") << exportTime << stampedName;
        // A zero is written as a single 0, neither padded to 00 nor dropped.
        QTest::newRow("midnight, New Year")
            << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)) << QStringLiteral("2025-1-1-0-0-0.log");
        QTest::newRow("two digits everywhere")
            << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)) << QStringLiteral("2023-12-31-23-59-59.log");
    }

    void stamp()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, name);
        QCOMPARE(myfunction::historyexportname(now), name);
    }

    void variants_data()
    {
        QTest::addColumn<bool>("newFrontEnd");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("new front-end: entries as stored")
            << true << systemText(QStringLiteral("configファイルを読み込みました\nインストール成功\n"));
        QTest::newRow("classic: the panel's text and one more line feed")
            << false << systemText(QStringLiteral("configファイルを読み込みました\nインストール成功\n\n"));
    }

    // The two variants differ only at the end: the classic file's last line is empty.
    void variants()
    {
        QFETCH(bool, newFrontEnd);
        QFETCH(QByteArray, expected);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        if (newFrontEnd) {
            myvariable::add_log(loaded);
            myvariable::add_log(installed);
            setting::create_log(exportTime);
        } else {
            // The panel already ends its last entry with a line feed. The one added in the call
            // makes two, which gives the empty last line; on Windows each becomes a carriage
            // return and line feed.
            const QString panel = loaded + QLatin1Char('\n') + installed + QLatin1Char('\n');
            QVERIFY(myfunction::writehistoryexport(panel + QLatin1Char('\n'), exportTime));
        }
        QCOMPARE(readBytes(exportPath(dir)), expected);
        // The stamped file must be alone in logs, so a temporary file left behind by the export
        // fails here.
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("logs"))), QStringList({stampedName}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void emptyHistoryGivesAnEmptyFile()
    {
        TempWorkdir dir;
        setting::create_log(exportTime);
        // Checked apart from the contents: an empty log still has to produce a file.
        QVERIFY(QFileInfo(exportPath(dir)).isFile());
        QCOMPARE(readBytes(exportPath(dir)), QByteArray());
    }

    // Two exits within the same second: the later export replaces the earlier file; older files and
    // folders in logs are left as they were.
    void replacesSameSecondOnly()
    {
        TempWorkdir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("logs/archive"))));
        // One second before exportTime, so the name differs in its last digit alone and the file
        // must survive.
        const QString older = QStringLiteral("2024-3-5-9-7-1.log");
        QVERIFY(writeBytes(exportPath(dir, older), "older\n"));
        // Longer than the new text on purpose: overwriting without cutting the file off would
        // leave a tail of the old bytes.
        QVERIFY(writeBytes(exportPath(dir), "an earlier export of the same second, longer than the new one\n"));
        QVERIFY(writeBytes(exportPath(dir, QStringLiteral("notes.txt")), "mine"));
        myvariable::add_log(installed);
        setting::create_log(exportTime);
        QCOMPARE(readBytes(exportPath(dir)), systemText(QStringLiteral("インストール成功\n")));
        QCOMPARE(readBytes(exportPath(dir, older)), QByteArray("older\n"));
        QCOMPARE(readBytes(exportPath(dir, QStringLiteral("notes.txt"))), QByteArray("mine"));
        // The folder archive is expected in the list too, between the files in name order, and
        // nothing beyond these four may have appeared.
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("logs"))),
                 QStringList({older, stampedName, QStringLiteral("archive"), QStringLiteral("notes.txt")}));
    }

    void plantedLink_data()
    {
        QTest::addColumn<QByteArray>("target"); // the linked file's bytes; empty: it does not exist
        QTest::newRow("to another file") << QByteArray("someone else's file\n");
        QTest::newRow("to nothing") << QByteArray();
    }

    // A symbolic link standing where the export goes is replaced by the export, a new regular file; what it points
    // to is neither written nor created.
    void plantedLink()
    {
        QFETCH(QByteArray, target);
        TempWorkdir dir;
        // Lies outside the working directory, so a write that follows the link leaves its trace
        // here.
        QTemporaryDir outside;
        const QString other = outside.filePath(QStringLiteral("other.txt"));
        if (!target.isEmpty())
            QVERIFY(writeBytes(other, target));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("logs"))));
        // Making a link can need a privilege on Windows. A non-empty result is the reason it could
        // not be made, and the row is then skipped, not failed.
        const QString why = makeSymLink(other, exportPath(dir));
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        myvariable::add_log(installed);
        setting::create_log(exportTime);
        // Needed besides isFile, which follows links and would also hold for a link to an existing
        // file.
        QVERIFY(!QFileInfo(exportPath(dir)).isSymLink());
        QVERIFY(QFileInfo(exportPath(dir)).isFile());
        QCOMPARE(readBytes(exportPath(dir)), systemText(QStringLiteral("インストール成功\n")));
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("logs"))), QStringList({stampedName}));
        // In the row without a target this folder must stay empty: opening a dangling link for
        // writing can create the file it names.
        QCOMPARE(entriesOf(outside.path()),
                 target.isEmpty() ? QStringList() : QStringList({QStringLiteral("other.txt")}));
        if (!target.isEmpty())
            QCOMPARE(readBytes(other), target);
    }

    // A character the encoding cannot hold is replaced where it stood; its line stays.
    void unencodableReplaced_data()
    {
        QTest::addColumn<QString>("unencodable");
        QTest::addColumn<bool>("windowsOnly");
        // Half of a surrogate pair is no character in any encoding, so this row runs on each
        // system.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
        // UTF-8 holds every character; the ANSI code page 932 has no emoji and no euro sign.
        QTest::newRow("emoji, outside code page 932") << QStringLiteral("😀") << true;
        QTest::newRow("euro sign, outside code page 932") << QStringLiteral("€") << true;
    }

    void unencodableReplaced()
    {
        QFETCH(QString, unencodable);
        QFETCH(bool, windowsOnly);
#ifndef Q_OS_WIN
        if (windowsOnly)
            QSKIP("UTF-8 holds this character: only an ANSI code page has to replace it");
#else
        Q_UNUSED(windowsOnly);
#endif
        TempWorkdir dir;
        // The character stands between two that both encodings hold, so the checks can tell that
        // its neighbours on either side survived.
        myvariable::add_log(QStringLiteral("前") + unencodable + QStringLiteral("後"));
        myvariable::add_log(installed);
        setting::create_log(exportTime);
        // Two entries, each ending in a line feed, split into three parts, the last one empty.
        // Splitting by byte works because neither UTF-8 nor code page 932 uses the line feed's
        // value inside a longer character.
        QList<QByteArray> lines = readBytes(exportPath(dir)).split('\n');
        QCOMPARE(lines.size(), 3);
#ifdef Q_OS_WIN
        // Stops before the third part, which is what follows the last line end and has no carriage
        // return.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(lines[i].endsWith('\r'));
            lines[i].chop(1);
        }
#endif
        const QByteArray first = lines.at(0);
        // Which replacement is used is left open, but something must stand between the two: 前後
        // takes 6 bytes in UTF-8, so the line needs at least 7. A failure prints the bytes in hex,
        // as they may not be readable text.
        QVERIFY2(first.startsWith(systemText(QStringLiteral("前"))) && first.endsWith(systemText(QStringLiteral("後"))) &&
                     first.size() > systemText(QStringLiteral("前後")).size(),
                 first.toHex().constData());
        QCOMPARE(lines.at(1), systemText(QStringLiteral("インストール成功")));
        QCOMPARE(lines.at(2), QByteArray());
    }

    void cannotWrite_data()
    {
        QTest::addColumn<QString>("blocked"); // what stands in the way, under the working directory
        QTest::addColumn<Blocker>("blocker");
        QTest::newRow("logs is a file") << QStringLiteral("logs") << Blocker::DirectoryInPlace;
        QTest::newRow("a directory has the file's name")
            << QStringLiteral("logs/") + stampedName << Blocker::DirectoryInPlace;
        QTest::newRow("disk full") << QString() << Blocker::NoSpace;
        QTest::newRow("read-only logs") << QString() << Blocker::ReadOnlyFolder;
    }

    // An export that cannot be written shows nothing, leaves what was there and returns.
    void cannotWrite()
    {
        QFETCH(QString, blocked);
        QFETCH(Blocker, blocker);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        myvariable::add_log(installed);
        const QString logs = dir.filePath(QStringLiteral("logs"));
        // In this row the test puts the obstacle there itself, a plain file where the folder
        // belongs; the other rows start with a real logs folder.
        const bool logsIsFile = blocked == QLatin1String("logs");
        if (logsIsFile)
            QVERIFY(writeBytes(logs, "not a folder"));
        else
            QVERIFY(QDir().mkpath(logs));
        QStringList before;
        {
            // A path is passed just for the row that blocks the stamped name; the others pass an
            // empty one. The inner scope keeps block alive for the two attempts and ends it before
            // the results are checked.
            Block block(blocker, logs, logsIsFile || blocked.isEmpty() ? QString() : dir.filePath(blocked));
            if (!block.unavailable().isEmpty())
                QSKIP(qPrintable(block.unavailable()));
            // Taken once block exists, so anything it has put into logs counts as having been
            // there before.
            before = entriesOf(logs);
            // Tried both ways: this call reports the failure as false, while create_log is judged
            // by the unchanged folder and the empty list of dialogs.
            QVERIFY(!myfunction::writehistoryexport(myvariable::get_log().join(QString()), exportTime));
            setting::create_log(exportTime);
        }
        if (logsIsFile)
            QCOMPARE(readBytes(logs), QByteArray("not a folder"));
        else
            QCOMPARE(entriesOf(logs), before);
        // True for one row alone, where the directory with the file's name must still be there. In
        // the others blocked is "logs" or empty, and no directory may have taken the export's
        // place.
        QCOMPARE(QFileInfo(exportPath(dir)).isDir(), blocked.endsWith(stampedName));
        QCOMPARE(dialogs.log(), QStringList());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void exportFollowsSaveLog_data()
    {
        QTest::addColumn<bool>("saveLog");
        QTest::newRow("save-log false") << false;
        QTest::newRow("save-log true") << true;
    }

    // Neither the start check nor a save creates logs: only the export at an exit with save-log true does.
    void exportFollowsSaveLog()
    {
        QFETCH(bool, saveLog);
        TempWorkdir dir;
        ScriptedDialogs dialogs;
        dialogs.dismiss();
        myfunction::config_check();
        setting::setting_save(false, saveLog, true, true);
        // The test plays the exit itself. It reads save-log back through getconfigjson, so the row
        // also fails if setting_save did not keep the value.
        if (myfunction::settingtrue(myfunction::getconfigjson(), "save-log"))
            setting::create_log(exportTime);
        QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("logs"))), saveLog);
        QCOMPARE(QFileInfo::exists(exportPath(dir)), saveLog);
        VERIFY_DIALOGS_DONE(dialogs);
    }
};

QTEST_GUILESS_MAIN(TestHistoryExport)
#include "TestHistoryExport.moc"

/*
 * Checks which front end the program starts with, as read from the new-gui setting in config.json.
 * Each test sets up a TempWorkdir, puts a file in it or leaves it empty, and calls
 * choosefrontend(), which takes no path; the folder therefore has to exist before the call.
 * Classic is expected only where the file parses and new-gui holds a value that counts as false.
 * In the other cases, such as a damaged or unreadable file, the answer is New.
 */
#include "TempWorkdir.h"
#include "TestConfigSupport.h"
#include "run.h"

#include <QFile>
#include <QTest>

using tarvex::run::FrontEnd;

class TestEntry : public QObject
{
    Q_OBJECT
private slots:
    void noFileStartsTheNewFrontEnd()
    {
        TempWorkdir dir;
        QCOMPARE(tarvex::run::choosefrontend(), FrontEnd::New);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("config.json")))); // the entry creates nothing
    }

    void choice_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<FrontEnd>("expected");
        // newgui is pasted in as raw JSON, so a text value brings its own quotes: "\"no\"" gives
        // {"Settings": {"new-gui": "no"}, "version": 2.7}.
        auto row = [](const char *name, const char *newgui, FrontEnd expected) {
            QTest::newRow(name) << QByteArray(R"({"Settings": {"new-gui": )") + newgui + R"(}, "version": 2.7})"
                                << expected;
        };
        row("true", "true", FrontEnd::New);
        row("false", "false", FrontEnd::Classic);
        row("zero", "0", FrontEnd::Classic);
        row("zero float", "0.0", FrontEnd::Classic);
        row("one", "1", FrontEnd::New);
        // A text counts by being empty or not, whatever it says. Arrays and objects follow the
        // same rule, so [0] gives New and [] gives Classic.
        row("text false counts as true", "\"false\"", FrontEnd::New);
        row("text no", "\"no\"", FrontEnd::New);
        row("empty text", "\"\"", FrontEnd::Classic);
        row("null", "null", FrontEnd::Classic);
        row("empty array", "[]", FrontEnd::Classic);
        row("array", "[0]", FrontEnd::New);
        row("empty object", "{}", FrontEnd::Classic);
        // The rows from here on hold no usable new-gui value, and the choice falls back to New.
        QTest::newRow("not JSON") << QByteArray("{\"Settings\": ") << FrontEnd::New;
        QTest::newRow("empty file") << QByteArray() << FrontEnd::New;
        QTest::newRow("not an object") << QByteArray("[1, 2]") << FrontEnd::New;
        QTest::newRow("no Settings") << QByteArray(R"({"version": 2.7})") << FrontEnd::New;
        // The false here belongs to Settings itself and must not be taken for the value of
        // new-gui.
        QTest::newRow("Settings not an object") << QByteArray(R"({"Settings": false})") << FrontEnd::New;
        QTest::newRow("no new-gui") << QByteArray(R"({"Settings": {"save-log": false}})") << FrontEnd::New;
        // Parsing this whole once overflowed the stack; it is a damaged file like any other.
        QTest::newRow("new-gui false, then a member nested 100,000 deep")
            << QByteArray(R"({"Settings": {"new-gui": false, "x": )" + QByteArray(100000, '[') +
                          QByteArray(100000, ']') + R"(}, "version": 2.7})")
            << FrontEnd::New;
    }

    void choice()
    {
        QFETCH(QByteArray, content);
        QFETCH(FrontEnd, expected);
        TempWorkdir dir;
        QFile file(dir.filePath(QStringLiteral("config.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out QFile's buffer; without it choosefrontend() could find an empty file.
        file.close();
        QCOMPARE(tarvex::run::choosefrontend(), expected);
    }

    void oddFile_data()
    {
        QTest::addColumn<configtest::OddFile>("kind");
        // Rows carry only the kind, because the file has to be made inside the folder that the
        // test creates for itself.
        QTest::newRow("a FIFO") << configtest::OddFile::Fifo;
        QTest::newRow("a link to /dev/zero") << configtest::OddFile::DevZeroLink;
        QTest::newRow("2 MiB") << configtest::OddFile::Oversize;
    }

    // What cannot be a settings file is not read: the choice returns at once, like that of an unreadable file,
    // and the file stays as it was.
    void oddFile()
    {
        QFETCH(configtest::OddFile, kind);
        TempWorkdir dir;
        const QString path = dir.filePath(QStringLiteral("config.json"));
        // An empty string means the file was made; otherwise it holds the reason why this system
        // cannot make one, and the row is skipped.
        const QString why = configtest::makeOddFile(kind, path);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const QString before = configtest::entryKind(path);
        {
            // The inner block limits the guard to the call, so it is gone before the folder is
            // inspected.
            configtest::HangGuard guard(path);
            QCOMPARE(tarvex::run::choosefrontend(), FrontEnd::New);
            QVERIFY2(!guard.freed(), "the read waited for a writer of the FIFO");
        }
        QCOMPARE(configtest::entryKind(path), before);
        // Also catches a backup or temporary file left beside the settings.
        QCOMPARE(configtest::entriesOf(dir.path()), QStringList({QStringLiteral("config.json")}));
    }
};

QTEST_GUILESS_MAIN(TestEntry)
#include "TestEntry.moc"

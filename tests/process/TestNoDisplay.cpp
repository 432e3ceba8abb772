#include "TempWorkdir.h"
#include "TestInit.h"

#include <QDir>
#include <QProcess>
#include <QTest>

// The real program started where no window can be shown: one line on standard error, a failure status, no
// abort and nothing written into the working folder.
class TestNoDisplay : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }
#ifdef Q_OS_WIN
    void initTestCase() { QSKIP("a Windows program always has its desktop: there is no display to be missing"); }
#endif

    void endsWithOneLine_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no display variable at all") << QStringList() << QStringList();
        // Unknowable before Qt tries: the X server named is not there.
        QTest::newRow("DISPLAY names no server") << QStringList{QStringLiteral("DISPLAY=:4093")} << QStringList();
        QTest::newRow("xcb asked for, no DISPLAY") << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb")}
                                                   << QStringList();
        QTest::newRow("-platform xcb, no DISPLAY")
            << QStringList() << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb")};
        QTest::newRow("Wayland session without a compositor")
            << QStringList{QStringLiteral("XDG_SESSION_TYPE=wayland")} << QStringList();
    }

    void endsWithOneLine()
    {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, arguments);
        TempWorkdir dir;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            environment.remove(QString::fromLatin1(name));
        // A Wayland client looks for its compositor's socket here: an empty private folder has none.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        for (const QString &variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));

        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(TARVEX_PROGRAM), arguments);
        QVERIFY2(program.waitForFinished(60000), "the program did not end");

        QCOMPARE(program.exitStatus(), QProcess::NormalExit); // not Qt's abort
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 QStringLiteral("tarvex: 画面(X11/Wayland)に接続できません。グラフィカルなセッションで起動してください。\n"));
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "TestNoDisplay.moc"

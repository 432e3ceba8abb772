#include "FakeDiscordServer.h"
#include "TestInit.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// What the rpc logger writes to standard error when the program sets nothing up, read from a small probe
// program: warnings and errors as the bare message, debug and info dropped, other categories unchanged.
class TestRpcLog : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void standardError_data()
    {
        QTest::addColumn<QString>("rules"); // QT_LOGGING_RULES; empty: unset
        QTest::addColumn<QStringList>("lines");
        const QString refused = QStringLiteral("failed to open '%1/discord-ipc-0': Connection refused");
        QTest::newRow("nothing set up") << QString()
                                        << QStringList{QStringLiteral("probe: another category keeps its format"),
                                                       QStringLiteral("a warning record"), refused,
                                                       QStringLiteral("Failed to connect to Discord pipe")};
        QTest::newRow("debug and info switched on")
            << QStringLiteral("rpc.debug=true;rpc.info=true")
            << QStringList{QStringLiteral("probe: another category keeps its format"),
                           QStringLiteral("a debug record"),
                           QStringLiteral("an info record"),
                           QStringLiteral("a warning record"),
                           refused,
                           QStringLiteral("Failed to connect to Discord pipe")};
    }

    void standardError()
    {
        QFETCH(QString, rules);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        makeStaleSocket(dir.filePath(QStringLiteral("discord-ipc-0")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (!rules.isEmpty())
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(RPC_LOG_PROBE_PATH), {dir.path()});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(probe.readAllStandardOutput(), QByteArray());
        QCOMPARE(QString::fromLocal8Bit(probe.readAllStandardError()),
                 lines.join(QLatin1Char('\n')).arg(dir.path()) + QLatin1Char('\n'));
    }
};

QTEST_GUILESS_MAIN(TestRpcLog)
#include "TestRpcLog.moc"

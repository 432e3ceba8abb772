#include "FakeDiscordServer.h"
#include "TestInit.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// What the client logs when it finds no Discord: on Windows every missing named pipe (error 2, "file not
// found", in the system's language), elsewhere the one stale socket of the folder.
QStringList connectionFailure()
{
#ifdef Q_OS_WIN
    QStringList lines;
    for (int index = 0; index < 10; ++index)
        lines << QStringLiteral("failed to open '\\\\?\\pipe\\discord-ipc-%1': ").arg(index) + qt_error_string(2);
    return lines;
#else
    return {QStringLiteral("failed to open '%1/discord-ipc-0': Connection refused")};
#endif
}
} // namespace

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
        const QString failed = QStringLiteral("Failed to connect to Discord pipe");
        QTest::newRow("nothing set up") << QString()
                                        << QStringList{QStringLiteral("probe: another category keeps its format"),
                                                       QStringLiteral("a warning record")} +
                                               connectionFailure() + QStringList{failed};
        QTest::newRow("debug and info switched on")
            << QStringLiteral("rpc.debug=true;rpc.info=true")
            << QStringList{QStringLiteral("probe: another category keeps its format"),
                           QStringLiteral("a debug record"), QStringLiteral("an info record"),
                           QStringLiteral("a warning record")} +
                   connectionFailure() + QStringList{failed};
    }

    void standardError()
    {
        QFETCH(QString, rules);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
#ifndef Q_OS_WIN
        makeStaleSocket(dir.filePath(QStringLiteral("discord-ipc-0")));
#endif
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (!rules.isEmpty())
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
#ifdef Q_OS_WIN
        // Without a console Qt's own handler writes to the debugger, not to standard error.
        environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
#endif
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(RPC_LOG_PROBE_PATH), {dir.path()});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(probe.readAllStandardOutput(), QByteArray());
        QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
#ifdef Q_OS_WIN
        errors.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); // standard error is a text stream there
#endif
        QCOMPARE(errors, lines.join(QLatin1Char('\n')).replace(QStringLiteral("%1"), dir.path()) + QLatin1Char('\n'));
    }
};

QTEST_GUILESS_MAIN(TestRpcLog)
#include "TestRpcLog.moc"

#include "FakeTools.h"
#include "TempWorkdir.h"
#include "TestInit.h"
#include "platform/ProcessRunner.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace tarvex::platform;

class TestProcessRunner : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    // The list holds a path with a space and non-ASCII letters, a word of blanks only, an empty
    // word and one full of shell characters. Comparing whole call lists also proves that adb ran
    // exactly once and that no word was split, dropped or expanded on the way.
    void argumentsArriveAsSingleWords()
    {
        FakeTools fakes;
        const QStringList args = {QStringLiteral("push"), QStringLiteral("/tmp/マイ ファイル/a b.txt"),
                                  QStringLiteral("   "), QString(), QStringLiteral("x; rm -rf $(HOME) 'q' \"d\"")};
        const CommandResult result = ProcessRunner::run({QStringLiteral("adb"), args, Encoding::Utf8});
        QVERIFY(result.ok());
        QCOMPARE(fakes.calls(), QList<FakeTools::Call>({{QStringLiteral("adb"), args}}));
    }

    // Keeps two failures apart: a program that ran and returned 3 has started set and crashed
    // clear, while a program that could not be found has started clear and no output. ok() is
    // false for both, so a caller that needs the cause must look at the other fields.
    void outcomes()
    {
        FakeTools fakes;
        fakes.answer(QStringLiteral("adb"), {QStringLiteral("fail")}, 3, "oops\r\n");
        const CommandResult failed = ProcessRunner::run({QStringLiteral("adb"), {QStringLiteral("fail")}});
        QVERIFY(failed.started);
        QVERIFY(!failed.crashed);
        QCOMPARE(failed.exitCode, 3);
        QVERIFY(!failed.ok());
        QCOMPARE(failed.output, QStringLiteral("oops\n"));

        fakes.remove(QStringLiteral("fastboot"));
        const CommandResult missing = ProcessRunner::run({QStringLiteral("fastboot"), {QStringLiteral("devices")}});
        QVERIFY(!missing.started);
        QVERIFY(!missing.ok());
        QVERIFY(missing.output.isEmpty());
    }

    // Standard error joins the output only for a command that asks for it, and the exit status is the same.
    void standardErrorWhenAsked()
    {
        FakeTools fakes;
        const QStringList args{QStringLiteral("push"), QStringLiteral("a.txt"), QStringLiteral("/sdcard/")};
        fakes.answerWithErrors(QStringLiteral("adb"), args, 1, "[  0%] /sdcard/a.txt\r\n",
                               "adb: error: failed to copy 'a.txt' to '/sdcard/a.txt': remote テスト\r\n");
        // Qt warns when readAllStandardError() is called on a process whose channels are merged.
        // Turning that warning into a failure before the first run covers both the plain and the
        // merged command.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("readAllStandardError")));
        Command command{QStringLiteral("adb"), args, Encoding::Utf8};
        const CommandResult plain = ProcessRunner::run(command);
        QCOMPARE(plain.exitCode, 1);
        QCOMPARE(plain.output, QStringLiteral("[  0%] /sdcard/a.txt\n"));
        // rawErrors keeps the bytes as the program wrote them: the \r\n is still there, while
        // output has it turned into \n.
        QCOMPARE(plain.rawErrors, QByteArray("adb: error: failed to copy 'a.txt' to '/sdcard/a.txt': remote ") +
                                      QStringLiteral("テスト\r\n").toUtf8());
        // The same command object is run again with only this flag changed, so a difference
        // between the two results comes from the flag alone.
        command.withErrors = true;
        const CommandResult merged = ProcessRunner::run(command);
        QCOMPARE(merged.exitCode, 1);
        QCOMPARE(merged.output, QStringLiteral("[  0%] /sdcard/a.txt\nadb: error: failed to copy 'a.txt' to "
                                               "'/sdcard/a.txt': remote テスト\n"));
        // Merged errors are reported once: they are already part of output, so rawErrors stays
        // empty.
        QVERIFY(merged.rawErrors.isEmpty());
    }

    // Not on PATH: the runner asks the one search, which finds adb in the SDK that ANDROID_HOME names.
    void foundBeyondPath()
    {
        FakeTools fakes;
        fakes.remove(QStringLiteral("adb"));
        QTemporaryDir sdk;
        QVERIFY(QDir().mkpath(sdk.filePath(QStringLiteral("platform-tools"))));
        QVERIFY(FakeTools::copyInto(sdk.filePath(QStringLiteral("platform-tools")), QStringLiteral("adb")));
        qputenv("ANDROID_HOME", QFile::encodeName(sdk.path()));
        const CommandResult result = ProcessRunner::run({QStringLiteral("adb"), {QStringLiteral("version")}});
        // The variable belongs to the whole test process. It is removed before the checks because
        // a failing QVERIFY returns at once and would leave it set for the tests that follow.
        qunsetenv("ANDROID_HOME");
        QVERIFY(result.ok());
        QCOMPARE(fakes.calls(), QList<FakeTools::Call>({{QStringLiteral("adb"), {QStringLiteral("version")}}}));
    }

    // A program is never looked up in the working folder, which Windows' own search would try first: the fake adb
    // there is not run.
    void workingFolderIsNotSearched()
    {
        FakeTools fakes;
        fakes.remove(QStringLiteral("adb"));
        TempWorkdir workdir;
        QVERIFY(FakeTools::copyInto(workdir.path(), QStringLiteral("adb")));
        const CommandResult result = ProcessRunner::run({QStringLiteral("adb"), {QStringLiteral("version")}});
        QVERIFY(!result.started);
        QCOMPARE(fakes.calls(), QList<FakeTools::Call>());
    }

    void crashIsAFailure()
    {
        FakeTools fakes;
        QFile scenario(qEnvironmentVariable("FAKE_TOOLS_DIR") + QStringLiteral("/scenario.json"));
        QVERIFY(scenario.open(QIODevice::WriteOnly));
        scenario.write(R"({"rules":[{"program":"adb","crash":true}]})");
        // Closing flushes the buffered text to disk; the fake is a separate process and could
        // otherwise read an empty or partial scenario.
        scenario.close();
        const CommandResult result = ProcessRunner::run({QStringLiteral("adb"), {QStringLiteral("version")}});
        QVERIFY(result.started);
        QVERIFY(result.crashed);
        QVERIFY(!result.ok());
    }

    // A command that never returns is ended as a crash; a command started after the request is left alone.
    void endRunningEndsAHeldCommand()
    {
        FakeTools fakes;
        fakes.hold(QStringLiteral("adb"), {QStringLiteral("install"), QStringLiteral("a.apk")},
                   QStringLiteral("install"), 0, "Success\n");
        // Written by the worker thread through a reference, so it is read only after wait() has
        // returned and the thread has finished.
        CommandResult ended;
        std::unique_ptr<QThread> worker(QThread::create([&ended] {
            ended = ProcessRunner::run({QStringLiteral("adb"), {QStringLiteral("install"), QStringLiteral("a.apk")}});
        }));
        worker->start();
        // The command must be running before endRunning() is called: a request made too early
        // would leave it alone, and the thread would then hang until the wait below fails.
        QTRY_VERIFY(fakes.isHeld(QStringLiteral("install")));
        ProcessRunner::endRunning();
        QVERIFY(worker->wait(QDeadlineTimer(30000))); // hang detector
        QVERIFY(ended.started);
        QVERIFY(ended.crashed);
        // The scripted answer was exit status 0 with "Success", so a false ok() shows that the
        // command was cut off and did not finish by itself.
        QVERIFY(!ended.ok());

        // The earlier request does not reach a later command: held again, it runs until released.
        QFile::remove(qEnvironmentVariable("FAKE_TOOLS_DIR") + QStringLiteral("/held-install"));
        // With the earlier marker file removed, the next isHeld() has to wait for the second
        // command and cannot be satisfied by the first one.
        CommandResult later;
        worker.reset(QThread::create([&later] {
            later = ProcessRunner::run({QStringLiteral("adb"), {QStringLiteral("install"), QStringLiteral("a.apk")}});
        }));
        worker->start();
        QTRY_VERIFY(fakes.isHeld(QStringLiteral("install")));
        fakes.release(QStringLiteral("install"));
        QVERIFY(worker->wait(QDeadlineTimer(30000)));
        QVERIFY(later.ok());
        QCOMPARE(later.output, QStringLiteral("Success\n"));
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QString>("expected");
        QTest::newRow("utf8 crlf") << QByteArray("List of devices attached\r\n\r\n") << Encoding::Utf8
                                   << QStringLiteral("List of devices attached\n\n");
        // A \r alone becomes a line end, yet \r\n becomes one line end and not two: "a\rb\r\n"
        // gives "a\nb\n".
        QTest::newRow("lone cr") << QByteArray("a\rb\r\n") << Encoding::Utf8 << QStringLiteral("a\nb\n");
        QTest::newRow("utf8 japanese") << QByteArray("テスト") << Encoding::Utf8 << QStringLiteral("テスト");
        // Six bytes give three characters. The second byte of each pair (0x65, 0x58, 0x67) is in
        // the ASCII range, so reading byte by byte would produce stray letters.
        QTest::newRow("shift_jis") << QByteArray("\x83\x65\x83\x58\x83\x67\r\n") << Encoding::ShiftJis
                                   << QStringLiteral("テスト\n");
        // Three bytes stay three characters, U+00E3, U+0081 and U+0082, where UTF-8 would make a
        // single one of them. Output length therefore still equals the number of bytes.
        QTest::newRow("undecoded keeps byte count") << QByteArray("\xe3\x81\x82") << Encoding::Undecoded
                                                    << QString::fromLatin1("\xe3\x81\x82");
    }

    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(QString, expected);
        QCOMPARE(ProcessRunner::decode(bytes, encoding), expected);
    }
};

// A QCoreApplication is enough here, so the test needs no display. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProcessRunner)
#include "TestProcessRunner.moc"

#include "FakeTools.h"
#include "InstalledWorkers.h"
#include "TestInit.h"
#include "platform/ProcessRunner.h"

#include <QTest>
#include <QTimer>

#include <atomic>
#include <mutex>

using namespace tarvex::platform;
using namespace std::chrono_literals;
using Call = FakeTools::Call;

namespace {
const QString adb = QStringLiteral("adb");

// A worker that runs its commands one after the other, as the connect and reconnect workers do, and keeps
// what each gave.
struct Sequence
{
    QList<QStringList> commands;
    std::mutex mutex;
    QList<CommandResult> results;

    void run()
    {
        for (const QStringList &args : commands) {
            const CommandResult result = ProcessRunner::run({adb, args});
            std::lock_guard lock(mutex);
            results << result;
        }
    }
};
} // namespace

// The worker registry of a run: its drain lets running commands finish within the grace, then ends the ones
// that hang, also those a worker starts afterwards, so the drain always returns.
class TestWorkers : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void hangingCommandsAreEnded_data()
    {
        QTest::addColumn<QList<QStringList>>("commands");
        QTest::addColumn<int>("held"); // how many of them hang until they are ended
        const QStringList first{QStringLiteral("connect"), QStringLiteral("10.0.0.8")};
        const QStringList second{QStringLiteral("devices")};
        QTest::newRow("one command hangs") << QList<QStringList>{first} << 1;
        QTest::newRow("the next one, started past the grace, hangs too") << QList<QStringList>{first, second} << 2;
        QTest::newRow("the next one does not hang") << QList<QStringList>{first, {QStringLiteral("version")}} << 1;
    }

    // Past the grace a command is ended at its first end check (100 ms) unless it is over by then. Whether a
    // quick one is over first depends on how fast the machine starts a process (a sanitizer build under load,
    // Wine), and so does whether a command ended that early has logged its call: neither is looked at. What
    // always holds: the drain returns, the worker goes on to each next command, and a held one is ended.
    void hangingCommandsAreEnded()
    {
        QFETCH(QList<QStringList>, commands);
        QFETCH(int, held);
        FakeTools fakes;
        fakes.hold(adb, {QStringLiteral("connect"), QStringLiteral("10.0.0.8")}, QStringLiteral("connect"));
        fakes.hold(adb, {QStringLiteral("devices")}, QStringLiteral("devices"));
        Sequence sequence;
        sequence.commands = commands;
        InstalledWorkers workers(200ms);
        workers.start(QStringLiteral("hung"), [&sequence] { sequence.run(); });
        QTRY_VERIFY(fakes.isHeld(QStringLiteral("connect")));

        workers.drain(); // returns at all: nothing released the held commands

        QCOMPARE(workers.running(), 0);
        QCOMPARE(sequence.results.size(), commands.size());
        for (int i = 0; i < commands.size(); ++i) {
            QVERIFY(sequence.results.at(i).started);
            if (i < held)
                QVERIFY(sequence.results.at(i).crashed);
        }
        const QList<Call> calls = fakes.calls();
        QVERIFY(!calls.isEmpty());
        QVERIFY(calls.size() <= commands.size());
        for (int i = 0; i < calls.size(); ++i)
            QCOMPARE(calls.at(i), (Call{adb, commands.at(i)}));
    }

    // Within the grace nothing is ended: a command that returns meanwhile gives its own result, and the
    // worker's later commands run normally.
    void commandsFinishingWithinTheGraceKeepTheirResults()
    {
        FakeTools fakes;
        fakes.hold(adb, {QStringLiteral("connect"), QStringLiteral("10.0.0.8")}, QStringLiteral("connect"), 0,
                   "connected to 10.0.0.8:5555\n");
        Sequence sequence;
        sequence.commands = {{QStringLiteral("connect"), QStringLiteral("10.0.0.8")}, {QStringLiteral("devices")}};
        InstalledWorkers workers(10min);
        workers.start(QStringLiteral("slow"), [&sequence] { sequence.run(); });
        QTRY_VERIFY(fakes.isHeld(QStringLiteral("connect")));
        QTimer::singleShot(0, [&fakes] { fakes.release(QStringLiteral("connect")); });

        workers.drain();

        QCOMPARE(sequence.results.size(), 2);
        QVERIFY(sequence.results.at(0).ok());
        QCOMPARE(sequence.results.at(0).output, QStringLiteral("connected to 10.0.0.8:5555\n"));
        QVERIFY(sequence.results.at(1).ok());
    }

    // The registry is the owner: leaving its scope drains it, and it is the installed one meanwhile.
    void destructionDrains()
    {
        FakeTools fakes;
        fakes.hold(adb, {QStringLiteral("version")}, QStringLiteral("version"));
        std::atomic<bool> returned{false};
        CommandResult result;
        {
            InstalledWorkers workers(100ms);
            QCOMPARE(&tarvex::platform::workers(), &workers);
            tarvex::platform::workers().start(QStringLiteral("held"), [&] {
                result = ProcessRunner::run({adb, {QStringLiteral("version")}});
                returned = true;
            });
            QTRY_VERIFY(fakes.isHeld(QStringLiteral("version")));
        }
        QVERIFY(returned.load());
        QVERIFY(result.crashed);
    }
};

QTEST_GUILESS_MAIN(TestWorkers)
#include "TestWorkers.moc"

/*
 * Checks how message boxes and file choices reach the GUI thread when a worker asks for them, and
 * what happens to them once the program is closing. A test builds a ScriptedDialogs, prepares
 * replies in the order they will be used, has a worker or itself call the box functions, then
 * compares what was recorded. The worker's lambda writes to the test's local variables, so it has
 * to finish before the test returns; the tests wait on a flag or on drain() for that.
 */
#include "InstalledWorkers.h"
#include "ScriptedDialogs.h"
#include "TestInit.h"
#include "myfunction/msgbox.h"
#include "myvariable/myvariable.h"

#include <QCoreApplication>
#include <QTest>

#include <QThread>
#include <memory>

#include <atomic>
#include <semaphore>

using namespace tarvex;
using Kind = platform::Dialogs::Kind;

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
        m_workers = std::make_unique<InstalledWorkers>();
    }

    // Runs after the test function has returned, when its ScriptedDialogs and captured variables
    // are already gone.
    void cleanup() { m_workers.reset(); }

    void workerRequestsRunOnTheGuiThreadInOrderAndWait()
    {
        ScriptedDialogs dialogs;
        std::atomic<int> step{0};
        QList<bool> onGui;
        QList<int> stepSeen;
        // The worker writes step while this callback reads it, so step is atomic. The two lists
        // can be plain because the callback is expected on the GUI thread, which also compares
        // them.
        auto during = [&](const ScriptedDialogs::Request &) {
            onGui << (QThread::currentThread() == QCoreApplication::instance()->thread());
            stepSeen << step.load();
        };
        // Replies go in the order the worker asks: the error box is dismissed, retry gets true,
        // yes/no gets false, and the file choice gets a path with a blank in it.
        dialogs.dismiss(during);
        dialogs.answer(true, during);
        dialogs.answer(false, during);
        dialogs.choose(QStringLiteral("/tmp/a b.apk"), during);

        std::atomic<bool> done{false};
        // Both start as the opposite of the scripted answer, so an answer that does not arrive
        // fails the test.
        bool retry = false, yes = true;
        QString path;
        platform::workers().start(QStringLiteral("asker"), [&] {
            myfunction::msgbox_showerror(QStringLiteral("e"));
            // Raised only after the box call has returned. A worker that ran on without waiting
            // could let the first callback see 1 instead of 0.
            step = 1;
            retry = myfunction::msgbox_askretrycancel(QStringLiteral("r"));
            step = 2;
            yes = platform::dialogs().askYesNo(QStringLiteral("caller's title"), QStringLiteral("y"));
            step = 3;
            path = platform::dialogs().openFile({QStringLiteral("ファイルを選択"), QStringLiteral("apk file"),
                                                 QStringLiteral("*.apk"), QStringLiteral("./")});
            // Set last, so once the test sees true, the plain variables retry, yes and path are
            // written and can be read.
            done = true;
        });
        // QTRY_VERIFY runs the event loop while it polls, which lets this thread serve the
        // worker's requests; a blocking wait would leave both threads waiting.
        QTRY_VERIFY(done.load());
        QCOMPARE(onGui, QList<bool>({true, true, true, true}));
        QCOMPARE(stepSeen, QList<int>({0, 1, 2, 3})); // the worker waited at every box
        QVERIFY(retry);
        QVERIFY(!yes);
        QCOMPARE(path, QStringLiteral("/tmp/a b.apk"));
        QCOMPARE(dialogs.log(), QStringList({QStringLiteral("error:e"), QStringLiteral("retry:r"),
                                             QStringLiteral("yesno:y"), QStringLiteral("file:ファイルを選択")}));
        // The message-box functions title their boxes appname; a direct request carries its caller's title.
        QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("Tarvex"));
        QCOMPARE(dialogs.requests().at(1).title, QStringLiteral("Tarvex"));
        QCOMPARE(dialogs.requests().at(2).title, QStringLiteral("caller's title"));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void callsOnTheGuiThreadShowDirectly()
    {
        // No event loop runs between the call and the check, so the box has to be handled inside
        // the call itself.
        ScriptedDialogs dialogs;
        dialogs.dismiss();
        myfunction::msgbox_showwarning(QStringLiteral("w"));
        QCOMPARE(dialogs.log(), QStringList({QStringLiteral("warning:w")}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // After the event loop has ended a worker's box is answered at once with the dismissed value, shows
    // nothing, and the exit's wait for the worker does not deadlock.
    void workerFinishingAfterTheLoopEndedNeitherBlocksNorShows()
    {
        ScriptedDialogs dialogs;
        // Starts at 0 and holds the worker until release(), so both of its boxes are requested
        // after closing is set.
        std::binary_semaphore go{0};
        // Starts true because the dismissed value of a retry question is false.
        std::atomic<bool> consent{true};
        platform::workers().start(QStringLiteral("late"), [&] {
            go.acquire();
            myfunction::msgbox_showinfo(QStringLiteral("late box"));
            consent = myfunction::msgbox_askretrycancel(QStringLiteral("late question"));
        });
        dialogs.setClosing(true); // what the entry does when the loop ends
        go.release();
        platform::workers().drain();
        QCOMPARE(platform::workers().running(), 0);
        QVERIFY(!consent.load());
        QVERIFY(dialogs.requests().isEmpty());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // A request already queued when closing is set is answered with the dismissed value, not shown.
    void requestQueuedBeforeClosingIsDropped()
    {
        ScriptedDialogs dialogs;
        std::atomic<bool> asked{false};
        platform::workers().start(QStringLiteral("queued"), [&] {
            // Set before the call, since the call does not return until its box is answered.
            asked = true;
            myfunction::msgbox_showinfo(QStringLiteral("queued box"));
        });
        // Yields without running the event loop, so the queued request cannot be served before
        // closing is set.
        while (!asked.load())
            QThread::yieldCurrentThread();
        QThread::msleep(20); // let the request reach the GUI thread's queue
        dialogs.setClosing(true);
        platform::workers().drain();
        QVERIFY(dialogs.requests().isEmpty());
    }

private:
    std::unique_ptr<InstalledWorkers> m_workers;
};

// Creates a QCoreApplication on the main thread, which is the thread the first test takes as the
// GUI thread.
QTEST_GUILESS_MAIN(TestDialogs)
#include "TestDialogs.moc"

#include "FakeDiscordServer.h"
#include "FullListener.h"
#include "InstalledWorkers.h"
#include "RpcRecords.h"
#include "ScriptedDialogs.h"
#include "TestInit.h"
#include "myfunction/presence.h"
#include "myvariable/myvariable.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>

// The presence worker against a fake Discord server in a runtime folder of the test's own.
// Timings are checked loosely: only the order of events and generous bounds.

using namespace tarvex;
using Handshake = FakeDiscordServer::Handshake;

Q_DECLARE_METATYPE(FakeDiscordServer::Handshake)

namespace {
// A text as the client writes it in JSON: quoted, non-ASCII as lowercase \uXXXX.
QString asciiJson(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() > 127)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString expectedActivity(const QString &label, const QString &credit, const QString &start)
{
    return QStringLiteral("{\"details\":\"Premium Edition\",\"state\":\"v2.7\",\"timestamps\":{\"start\":") + start +
           QStringLiteral("},\"assets\":{\"large_image\":\"main-image\",\"large_text\":") + asciiJson(credit) +
           QStringLiteral("},\"buttons\":[{\"label\":") + asciiJson(label) + QStringLiteral(",\"url\":") +
           asciiJson(myfunction::discordinvite()) + QStringLiteral("}]}");
}

// The activity inside a SET_ACTIVITY payload.
QString activityOf(const QByteArray &payload)
{
    static const QRegularExpression shape(QStringLiteral(
        "^\\{\"cmd\":\"SET_ACTIVITY\",\"args\":\\{\"pid\":\\d+,\"activity\":(.*)\\},\"nonce\":\"[0-9a-f-]{36}\"\\}$"));
    const QRegularExpressionMatch match = shape.match(QString::fromLatin1(payload));
    return match.hasMatch() ? match.captured(1) : QStringLiteral("not a SET_ACTIVITY: ") + QString::fromLatin1(payload);
}

QList<FakeDiscordServer::Frame> activities(const FakeDiscordServer &server)
{
    QList<FakeDiscordServer::Frame> out;
    for (const auto &frame : server.frames())
        if (frame.opcode == 1)
            out << frame;
    return out;
}

// The classic copy, run the way the classic toggle runs it.
struct ClassicRun
{
    std::atomic<bool> flag{true};
    std::atomic<int> afterWaitCalls{0};
    std::atomic<qint64> afterWaitAtMs{-1};
};
} // namespace

class TestPresence : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
        myfunction::resetpresence();
        m_workers = std::make_unique<InstalledWorkers>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->path()));
    }

    void cleanup()
    {
        // No test leaves a worker behind.
        myvariable::set_discordrpc_status(false);
        myfunction::stoppresence();
        QTRY_COMPARE(platform::workers().running(), 0);
        m_workers.reset();
        myfunction::resetpresence();
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        m_dir.reset();
    }

    void publishes_data()
    {
        QTest::addColumn<bool>("classic");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("credit");
        QTest::newRow("new front-end") << false << QStringLiteral("クールなツールの配布先")
                                       << myfunction::discordcreditnew();
        QTest::newRow("classic copy") << true << QStringLiteral("無料ダウンロードはこちら")
                                      << myfunction::discordcreditclassic();
    }

    // The first activity about 2 s after connecting, then about one a second, all the same with one start
    // time; a cleared flag ends the worker, which lets go without a Close frame.
    void publishes()
    {
        QFETCH(bool, classic);
        QFETCH(QString, label);
        QFETCH(QString, credit);
        FakeDiscordServer server(m_dir->path());
        ScriptedDialogs dialogs;
        ClassicRun run;
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        if (classic) {
            platform::workers().start(QStringLiteral("classic presence"), [&run, &server] {
                myfunction::runpresence({myfunction::discordclientid(), QStringLiteral("無料ダウンロードはこちら"),
                                         myfunction::discordcreditclassic(), [&run] { return run.flag.load(); },
                                         [&run, &server] {
                                             ++run.afterWaitCalls;
                                             run.afterWaitAtMs = server.elapsedMs();
                                         }});
            });
        } else {
            myvariable::set_discordrpc_status(true);
            myfunction::discordrpc();
            QCOMPARE(myvariable::get_log(), QStringList({QStringLiteral("DiscordRPCを有効にしました\n")}));
        }
        QCOMPARE(platform::workers().running(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(activities(server).size() >= 3, 15000);
        const qint64 after = QDateTime::currentSecsSinceEpoch();

        const auto frames = server.frames();
        QCOMPARE(frames.first().opcode, 0u);
        QCOMPARE(frames.first().payload,
                 QStringLiteral("{\"v\":1,\"client_id\":\"%1\"}").arg(myfunction::discordclientid()).toLatin1());
        const auto sent = activities(server);
        const QRegularExpressionMatch start =
            QRegularExpression(QStringLiteral("\"start\":(\\d+)\\.0\\}")).match(QString::fromLatin1(sent[0].payload));
        QVERIFY(start.hasMatch());
        QVERIFY(start.captured(1).toLongLong() >= before && start.captured(1).toLongLong() <= after);
        for (const auto &activity : sent)
            QCOMPARE(activityOf(activity.payload),
                     expectedActivity(label, credit, start.captured(0).mid(8).chopped(1)));
        QVERIFY2(sent[0].atMs - frames.first().atMs >= 1900, "the first activity waits about 2 seconds");
        for (qsizetype i = 1; i < sent.size(); ++i)
            QVERIFY2(sent[i].atMs - sent[i - 1].atMs >= 900, "then about one a second");
        if (classic) {
            QCOMPARE(run.afterWaitCalls.load(), 1);
            QVERIFY(run.afterWaitAtMs >= frames.first().atMs + 1900 && run.afterWaitAtMs <= sent[0].atMs);
            run.flag = false;
        } else {
            myvariable::set_discordrpc_status(false);
        }
        myfunction::wakepresence();
        QTRY_COMPARE(platform::workers().running(), 0);
        QTRY_VERIFY(server.clientClosed());
        for (const auto &frame : server.frames())
            QVERIFY(frame.opcode != 2);
        QCOMPARE(myvariable::get_log().size(), classic ? 0 : 1);
        QCOMPARE(dialogs.requests().size(), 0);
    }

    // Cleared during the first wait: woken at once, nothing sent. The wait is made an hour long, so nothing
    // but the wake can end the worker before the check gives up (hang detector below).
    void flagClearedWhileWaiting()
    {
        FakeDiscordServer server(m_dir->path());
        myvariable::set_discordrpc_status(true);
        platform::workers().start(QStringLiteral("discordrpc"), [] {
            myfunction::runpresence({myfunction::discordclientid(), QStringLiteral("クールなツールの配布先"),
                                     myfunction::discordcreditnew(), &myvariable::get_discordrpc_status, {},
                                     std::chrono::hours(1)});
        });
        QTRY_COMPARE(server.frames().size(), 1);
        myvariable::set_discordrpc_status(false);
        myfunction::wakepresence();
        QTRY_COMPARE(platform::workers().running(), 0); // hang detector
        QTRY_VERIFY(server.clientClosed());
        QCOMPARE(server.frames().size(), 1);
    }

    // Closing while publishing: the worker stops at once after the flag is cleared and sends nothing more.
    void closingWhilePublishing()
    {
        FakeDiscordServer server(m_dir->path());
        myvariable::set_discordrpc_status(true);
        myfunction::discordrpc();
        QTRY_VERIFY_WITH_TIMEOUT(activities(server).size() >= 1, 10000);
        myvariable::set_discordrpc_status(false);
        myfunction::wakepresence();
        const qsizetype sentAtClearing = activities(server).size();
        QTRY_COMPARE(platform::workers().running(), 0);
        QTRY_VERIFY(server.clientClosed());
        QVERIFY(activities(server).size() <= sentAtClearing + 1);
    }

    void endsQuietly_data()
    {
        QTest::addColumn<bool>("serving");
        QTest::addColumn<Handshake>("handshake");
        QTest::newRow("no server") << false << Handshake::Ready;
        QTest::newRow("handshake refused with close") << true << Handshake::Close;
        QTest::newRow("handshake answered otherwise") << true << Handshake::NotReady;
        QTest::newRow("channel ends mid-frame") << true << Handshake::EndMidFrame;
    }

    // Every failure ends the worker quietly: no box, no history beyond the start entry, the flag untouched.
    void endsQuietly()
    {
        QFETCH(bool, serving);
        QFETCH(Handshake, handshake);
        std::unique_ptr<FakeDiscordServer> server;
        if (serving)
            server = std::make_unique<FakeDiscordServer>(m_dir->path(), 0, handshake);
        ScriptedDialogs dialogs;
        RpcRecords records;
        myvariable::set_discordrpc_status(true);
        myfunction::discordrpc();
        QTRY_COMPARE(platform::workers().running(), 0);
        QCOMPARE(myvariable::get_log(), QStringList({QStringLiteral("DiscordRPCを有効にしました\n")}));
        QCOMPARE(dialogs.requests().size(), 0);
        QVERIFY(myvariable::get_discordrpc_status());
        if (!serving) {
            // Unix skips a socket that does not exist; Windows cannot tell, and names each pipe it tried.
            QStringList expected;
#ifdef Q_OS_WIN
            for (int index = 0; index < 10; ++index)
                expected << QStringLiteral("error:failed to open '\\\\?\\pipe\\discord-ipc-%1': ").arg(index) +
                                qt_error_string(2) /* ERROR_FILE_NOT_FOUND */;
#endif
            QCOMPARE(records.list(), expected);
        }
    }

    // At exit, a worker held by a peer that never answers the handshake is released. The client waits for
    // the answer with no time limit and the peer keeps the channel open, so nothing but the stop can end
    // the worker: if the stop did not reach the wait, the worker would run forever (hang detector below).
    void stopReleasesSilentPeer()
    {
        FakeDiscordServer server(m_dir->path(), 0, Handshake::Silent);
        myvariable::set_discordrpc_status(true);
        myfunction::discordrpc();
        QTRY_COMPARE(server.frames().size(), 1);
        myvariable::set_discordrpc_status(false);
        myfunction::wakepresence();
        QCOMPARE(platform::workers().running(), 1); // the flag alone does not reach the handshake's wait
        QVERIFY(!server.clientClosed());
        myfunction::stoppresence();
        QTRY_COMPARE(platform::workers().running(), 0); // hang detector
        QTRY_VERIFY(server.clientClosed());
        QCOMPARE(server.frames().size(), 1);
    }

    // At exit, a worker waiting to connect because Discord's listen queue is full is released too.
    void stopReleasesAWorkerWaitingToConnect()
    {
#ifdef _WIN32
        QSKIP("opening a Windows named pipe never waits for the peer: a busy pipe fails at once");
#else
        FullListener listener(m_dir->filePath(QStringLiteral("discord-ipc-0")));
        QVERIFY(listener.full());
        myvariable::set_discordrpc_status(true);
        myfunction::discordrpc();
        QTRY_VERIFY(threadsNamed(QStringLiteral("discordrpc")).size() == 1 &&
                    asleep(threadsNamed(QStringLiteral("discordrpc")).first()));
        myvariable::set_discordrpc_status(false);
        myfunction::wakepresence();
        QCOMPARE(platform::workers().running(), 1); // the flag alone does not reach a connect
        myfunction::stoppresence();
        QTRY_COMPARE(platform::workers().running(), 0); // hang detector
#endif
    }

    // A worker that starts after the exit's stop does not connect at all.
    void startedAfterStop()
    {
        FakeDiscordServer server(m_dir->path(), 0, Handshake::Silent);
        myfunction::stoppresence();
        myvariable::set_discordrpc_status(true);
        myfunction::discordrpc();
        QTRY_COMPARE(platform::workers().running(), 0);
        QCOMPARE(server.connections(), 0);
    }

    // The operator's values are set at build time; the defaults are placeholders of the documented shape.
    void buildValues()
    {
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17,20}$")).match(myfunction::discordclientid()).hasMatch());
        QVERIFY(myfunction::discordinvite().startsWith(QStringLiteral("https://discord.gg/")));
        QVERIFY(!myfunction::discordcreditnew().isEmpty());
        QVERIFY(!myfunction::discordcreditclassic().isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<InstalledWorkers> m_workers;
    QByteArray m_oldRuntime;
};

QTEST_GUILESS_MAIN(TestPresence)
#include "TestPresence.moc"

/*
 * Runs a Discord IPC client against scripted peers on Unix-domain sockets in a temporary folder;
 * on Windows the class shrinks to one skipped slot. Constructing the client connects and performs
 * the handshake, so many tests just construct one, turn the result into text with outcomeOf, and
 * compare that text, the bytes the server received and the log records. The interrupt tests build
 * the client on a second thread, wait until it is blocked, and release it from the test thread.
 * State owned by the peer or by another thread is polled with the QTRY macros before it is
 * compared.
 */
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QTest>

// The Unix-domain socket client does not exist on Windows, where the named-pipe client of
// TestDiscordIpcClient and TestPresence takes its place.
class TestUnixDiscordIpcClient : public QObject
{
    Q_OBJECT
private slots:
    // A skip raised in initTestCase skips the whole class, so the Windows run reports a skip with
    // its reason instead of a failure.
    void initTestCase() { QSKIP("Unix-domain sockets: the Windows program talks to Discord over named pipes"); }
};
#else
#include "FakeDiscordServer.h"
#include "FullListener.h"
#include "IpcFrames.h"
#include "JsonText.h"
#include "RpcRecords.h"
#include "TestInit.h"
#include "rpc/DiscordIpcError.h"
#include "rpc/IpcInterrupter.h"
#include "rpc/UnixDiscordIpcClient.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The Unix client against a fake Discord server on a socket in a folder of the test's own.

using namespace tarvex;
using Json = platform::json::Json;
using Handshake = FakeDiscordServer::Handshake;

// The handshake_data table stores this enum in a test column, which goes through Qt's meta-type
// system. The macro has to stay at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(FakeDiscordServer::Handshake)

namespace {
// The same digits are written out again in handshakeFrame, so the two must change together or
// every comparison of received bytes fails.
const QString clientId = QStringLiteral("123456789012345678");

// The environment holds this one variable and nothing from the machine running the test, so a
// TMPDIR or a real Discord socket elsewhere cannot influence where the client looks.
QProcessEnvironment runtimeDir(const QString &directory)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), directory);
    return environment;
}

// Names come out in the order the object iterates them. Comparing the lists therefore checks
// member order as well as presence, which setActivity relies on.
QStringList keys(const Json &object)
{
    QStringList names;
    for (const auto &item : object.items())
        names << QString::fromStdString(item.key());
    return names;
}

// Folds success and two kinds of failure into one comparable string. The prefix records which
// handler caught the error, so a test can tell a DiscordIpcError from a plain runtime_error with
// the same message. Other exception types pass through to the caller.
QString outcomeOf(const std::function<void()> &action)
{
    try {
        action();
        return QStringLiteral("ok");
    } catch (const rpc::DiscordIpcError &error) {
        return QStringLiteral("ipc: ") + error.message();
    } catch (const std::runtime_error &error) {
        return QStringLiteral("runtime: ") + QString::fromUtf8(error.what());
    }
}

// Opcode 0 with the protocol version and the client id. Built separately from the client's own
// code, so it is an independent statement of the expected bytes.
const QByteArray handshakeFrame = ipcframe(0, jsonText("{'v':1,'client_id':'123456789012345678'}"));
} // namespace

class TestUnixDiscordIpcClient : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    // The handshake byte for byte; a client dropped without close lets go without a Close frame.
    void handshakeBytes()
    {
        QTemporaryDir dir;
        FakeDiscordServer server(dir.path());
        RpcRecords records;
        {
            // The inner scope makes the destructor run before the checks that follow it. The
            // received bytes can be compared without polling because the constructor returns only
            // after the server has answered, and so has read, the handshake.
            rpc::UnixDiscordIpcClient client(clientId, runtimeDir(dir.path()));
            QCOMPARE(server.received(), handshakeFrame);
        }
        QTRY_VERIFY(server.clientClosed());
        // One frame means the handshake alone; a Close frame from the destructor would make it
        // two. The empty record list below likewise shows that the warning written by close() does
        // not appear here.
        QCOMPARE(server.frames().size(), 1);
        QCOMPARE(records.list(), QStringList());
    }

    void handshake_data()
    {
        QTest::addColumn<Handshake>("handshake");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QByteArray>("clientSent");
        QTest::addColumn<QStringList>("logged");
        // Opcode 2 with an empty JSON object, the frame the client is expected to send when it
        // closes in an orderly way.
        const QByteArray closeFrame = ipcframe(2, "{}");
        QTest::newRow("ready") << Handshake::Ready << QStringLiteral("ok") << handshakeFrame << QStringList();
        QTest::newRow("ready one byte at a time")
            << Handshake::ReadyByteByByte << QStringLiteral("ok") << handshakeFrame << QStringList();
        // When the server answers with Close, its payload becomes the text of a runtime_error, and
        // the client still sends its own Close frame and logs the warning before giving up.
        QTest::newRow("close: own close frame of two bytes")
            << Handshake::Close
            << QStringLiteral("runtime: ") +
                   QString::fromLatin1(jsonText("{'code':4000,'message':'Invalid Client ID'}"))
            << handshakeFrame + closeFrame << QStringList{QStringLiteral("warning:closing connection")};
        // An answer that is well framed but is not READY also surfaces as a runtime_error carrying
        // the payload, yet here no Close frame is sent and nothing is logged.
        QTest::newRow("not ready") << Handshake::NotReady
                                   << QStringLiteral("runtime: ") +
                                          QString::fromLatin1(
                                              jsonText("{'cmd':'DISPATCH','evt':'ERROR','data':{'code':4000}}"))
                                   << handshakeFrame << QStringList();
        // Both numbers in the message count payload bytes: 12 arrived, out of the full length of
        // the READY payload. A broken stream is an "ipc: " error, unlike an answer Discord
        // completed.
        QTest::newRow("end of stream mid-frame") << Handshake::EndMidFrame
                                                 << QStringLiteral("ipc: Discord pipe ended after 12 of %1 bytes")
                                                        .arg(FakeDiscordServer::readyPayload().size())
                                                 << handshakeFrame << QStringList();
        // The limit is 16 * 1024 * 1024 = 16777216 bytes and the announced length is one more, so
        // this row pins the first rejected size.
        QTest::newRow("header over 16 MiB") << Handshake::Oversized
                                            << QStringLiteral("ipc: Frame payload of 16777217 bytes exceeds the "
                                                              "limit of 16777216")
                                            << handshakeFrame << QStringList();
    }

    // Every way the handshake can be answered. A failed construction has released the socket.
    void handshake()
    {
        QFETCH(Handshake, handshake);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, clientSent);
        QFETCH(QStringList, logged);
        QTemporaryDir dir;
        FakeDiscordServer server(dir.path(), 0, handshake);
        RpcRecords records;
        // Declared outside the lambda so that a client that was built stays alive after outcomeOf
        // returns, and the records are compared before its destructor runs.
        std::unique_ptr<rpc::UnixDiscordIpcClient> client;
        QCOMPARE(
            outcomeOf([&] { client = std::make_unique<rpc::UnixDiscordIpcClient>(clientId, runtimeDir(dir.path())); }),
            outcome);
        QCOMPARE(records.list(), logged);
        // After success the socket is let go here. After a failure the pointer is null, so the
        // constructor itself must have released the socket for the next check to pass.
        if (client)
            client.reset();
        // Waiting for the end of the connection first means that a trailing Close frame has
        // arrived before the bytes are compared. The EndMidFrame row passes this line at once.
        QTRY_VERIFY(server.clientClosed() || handshake == Handshake::EndMidFrame);
        QCOMPARE(server.received(), clientSent);
    }

    void pipePattern_data()
    {
        QTest::addColumn<QStringList>("variables"); // name=value
        QTest::addColumn<QString>("pattern");
        // The braces stay in the result as the place for the channel index. The rows establish the
        // order XDG_RUNTIME_DIR, TMPDIR, TMP, TEMP, then /tmp.
        QTest::newRow("XDG_RUNTIME_DIR first")
            << QStringList{QStringLiteral("XDG_RUNTIME_DIR=/run/user/1000"), QStringLiteral("TMPDIR=/var/tmp")}
            << QStringLiteral("/run/user/1000/discord-ipc-{}");
        // A variable that is set but empty counts as unset, so the search moves on to the next
        // name instead of yielding "/discord-ipc-{}".
        QTest::newRow("empty XDG_RUNTIME_DIR, TMPDIR set")
            << QStringList{QStringLiteral("XDG_RUNTIME_DIR="), QStringLiteral("TMPDIR=/var/tmp")}
            << QStringLiteral("/var/tmp/discord-ipc-{}");
        // The lower-ranked variable is listed first here and in the next row, so a pass cannot
        // come from insertion order.
        QTest::newRow("TMPDIR before TMP") << QStringList{QStringLiteral("TMP=/b"), QStringLiteral("TMPDIR=/a")}
                                           << QStringLiteral("/a/discord-ipc-{}");
        QTest::newRow("TMP before TEMP") << QStringList{QStringLiteral("TEMP=/d"), QStringLiteral("TMP=/c")}
                                         << QStringLiteral("/c/discord-ipc-{}");
        QTest::newRow("TEMP alone") << QStringList{QStringLiteral("TEMP=/d")} << QStringLiteral("/d/discord-ipc-{}");
        QTest::newRow("none set") << QStringList() << QStringLiteral("/tmp/discord-ipc-{}");
        QTest::newRow("all empty") << QStringList{QStringLiteral("XDG_RUNTIME_DIR="), QStringLiteral("TMPDIR="),
                                                  QStringLiteral("TMP="), QStringLiteral("TEMP=")}
                                   << QStringLiteral("/tmp/discord-ipc-{}");
        QTest::newRow("trailing separator not doubled")
            << QStringList{QStringLiteral("XDG_RUNTIME_DIR=/run/x/")} << QStringLiteral("/run/x/discord-ipc-{}");
        // The root folder is itself a separator, so the result has a single slash and not two.
        QTest::newRow("root") << QStringList{QStringLiteral("TMPDIR=/")} << QStringLiteral("/discord-ipc-{}");
        QTest::newRow("other variables ignored")
            << QStringList{QStringLiteral("HOME=/home/u")} << QStringLiteral("/tmp/discord-ipc-{}");
    }

    void pipePattern()
    {
        QFETCH(QStringList, variables);
        QFETCH(QString, pattern);
        QProcessEnvironment environment;
        // The first section is the name and everything after the first '=' is the value. "TMP="
        // thus inserts TMP with an empty value, which the "all empty" row needs to differ from
        // "none set".
        for (const QString &variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        QCOMPARE(rpc::UnixDiscordIpcClient::_get_pipe_pattern(environment), pattern);
    }

    // Paths that do not exist are skipped without a record; one that refuses is recorded and the same socket
    // goes on to the next index.
    void channelSearch_data()
    {
        QTest::addColumn<QList<int>>("stale");
        QTest::addColumn<int>("serving"); // -1: no server
        QTest::addColumn<QList<int>>("recorded");
        // Indices 0 to 2 have no file at all, so they must leave no record even though the search
        // passes them.
        QTest::newRow("only index 3") << QList<int>() << 3 << QList<int>();
        QTest::newRow("index 0 refuses, index 1 serves") << QList<int>{0} << 1 << QList<int>{0};
        // Index 9 is reached after two refusals, and those are recorded in ascending order, 2 and
        // then 5.
        QTest::newRow("index 9 serves after refusals") << QList<int>{2, 5} << 9 << QList<int>{2, 5};
        QTest::newRow("nothing there") << QList<int>() << -1 << QList<int>();
        QTest::newRow("all that exist refuse") << QList<int>{0, 7} << -1 << QList<int>{0, 7};
    }

    void channelSearch()
    {
        QFETCH(QList<int>, stale);
        QFETCH(int, serving);
        QFETCH(QList<int>, recorded);
        QTemporaryDir dir;
        // Each leftover path exists in the folder but has no listener behind it, which is what
        // makes a connect fail with "Connection refused" instead of "no such file".
        for (int index : stale)
            makeStaleSocket(dir.filePath(QStringLiteral("discord-ipc-%1").arg(index)));
        std::unique_ptr<FakeDiscordServer> server;
        if (serving >= 0)
            server = std::make_unique<FakeDiscordServer>(dir.path(), serving);
        RpcRecords records;
        // The client lives only inside the lambda, so it is already destroyed when the outcome is
        // compared. With no server the final error is the same whether paths were missing or
        // refused; only the records differ.
        const QString outcome = outcomeOf([&] { rpc::UnixDiscordIpcClient client(clientId, runtimeDir(dir.path())); });
        QCOMPARE(outcome,
                 serving >= 0 ? QStringLiteral("ok") : QStringLiteral("ipc: Failed to connect to Discord pipe"));
        // One error record for each refusing index, in the order of the recorded column. With
        // stale indices 2 and 5 the list names discord-ipc-2 and then discord-ipc-5.
        QStringList expected;
        for (int index : recorded)
            expected << QStringLiteral("error:failed to open '%1/discord-ipc-%2': Connection refused")
                            .arg(dir.path())
                            .arg(index);
        QCOMPARE(records.list(), expected);
        if (server)
            QCOMPARE(server->received(), handshakeFrame);
    }

    void forPlatform()
    {
        QTemporaryDir dir;
        FakeDiscordServer server(dir.path(), 4);
        const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
        // for_platform takes no environment argument here, so the folder has to be passed through
        // the process environment. It is put back straight after construction, before the checks,
        // since a failing check returns from the test.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        const auto client = rpc::DiscordIpcClient::for_platform(clientId);
        qputenv("XDG_RUNTIME_DIR", old);
        QVERIFY(dynamic_cast<rpc::UnixDiscordIpcClient *>(client.get()));
        QCOMPARE(client->client_id, clientId);
        QCOMPARE(server.received(), handshakeFrame);
        // Asking for the Windows client on this system ends in the same connect error as finding
        // no channel, so a caller can treat both alike.
        QCOMPARE(outcomeOf([] { rpc::DiscordIpcClient::for_platform(clientId, rpc::Platform::Windows); }),
                 QStringLiteral("ipc: Failed to connect to Discord pipe"));
    }

    void closeSendsCloseFrame()
    {
        QTemporaryDir dir;
        FakeDiscordServer server(dir.path());
        RpcRecords records;
        rpc::UnixDiscordIpcClient client(clientId, runtimeDir(dir.path()));
        // The client object is still alive during the checks below, so the end of the connection
        // seen by the server comes from close() and not from the destructor.
        client.close();
        QTRY_VERIFY(server.clientClosed());
        QCOMPARE(server.received(), handshakeFrame + ipcframe(2, "{}"));
        QCOMPARE(records.list(), QStringList({QStringLiteral("warning:closing connection")}));
    }

    // A Japanese label travels as escapes; member order; a fresh nonce each time.
    void setActivity()
    {
        QTemporaryDir dir;
        FakeDiscordServer server(dir.path());
        rpc::UnixDiscordIpcClient client(clientId, runtimeDir(dir.path()));
        // Members are added as details, state, buttons, which is not alphabetical. A client that
        // sorted them would fail the key comparison below.
        Json activity = Json::object();
        activity["details"] = "Premium Edition";
        activity["state"] = "v2.7";
        Json button = Json::object();
        button["label"] = QStringLiteral("クールなツールの配布先").toStdString();
        button["url"] = "https://discord.gg/XXXXXXX";
        activity["buttons"] = Json::array({button});
        client.set_activity(activity);
        client.set_activity(activity);
        // The handshake plus two activities makes three frames. The count is polled because
        // set_activity can return before the server has read what was sent.
        QTRY_COMPARE(server.frames().size(), 3);
        const auto frames = server.frames();
        const QByteArray wire = server.received();
        QVERIFY(
            std::all_of(wire.begin(), wire.end(), [](char byte) { return static_cast<unsigned char>(byte) <= 127; }));
        QVERIFY(server.received().contains(
            jsonText("'label':'\\u30af\\u30fc\\u30eb\\u306a\\u30c4\\u30fc\\u30eb\\u306e\\u914d\\u5e03\\u5148'")));
        QStringList nonces;
        // The handshake at index 0 is skipped. The two remaining messages must match in everything
        // but the nonce, which is collected here and compared after the loop.
        for (const auto &sent : frames.mid(1)) {
            QCOMPARE(sent.opcode, 1u);
            const Json message = Json::parse(sent.payload.toStdString());
            QCOMPARE(keys(message),
                     QStringList({QStringLiteral("cmd"), QStringLiteral("args"), QStringLiteral("nonce")}));
            QCOMPARE(keys(message["args"]), QStringList({QStringLiteral("pid"), QStringLiteral("activity")}));
            // Parsing turns the escapes back into the original text, so equality shows that the
            // label survived the round trip.
            QVERIFY(message["args"]["activity"] == activity);
            QCOMPARE(keys(message["args"]["activity"]), keys(activity));
            nonces << QString::fromStdString(message["nonce"].get<std::string>());
        }
        QVERIFY(nonces[0] != nonces[1]);
    }

    // Discord answers every SET_ACTIVITY; the client reads those answers away, so the server never finds the
    // channel full however many activities go out.
    void answersAreDropped()
    {
        QTemporaryDir dir;
        FakeDiscordServer server(dir.path());
        server.answerActivities(64 * 1024);
        rpc::UnixDiscordIpcClient client(clientId, runtimeDir(dir.path()));
        for (int sent = 1; sent <= 16; ++sent) {
            client.set_activity(Json::object());
            // Each answer is counted as sent or as held back, so the sum equals the number of
            // activities handled: 3 after the third. Waiting for it on every turn keeps client and
            // server in step.
            QTRY_COMPARE(server.answersSent() + server.answersHeldBack(), sent);
        }
        QCOMPARE(server.answersHeldBack(), 0);
    }

    // A peer that accepts and never answers: interrupting from another thread ends the handshake at once.
    void interruptReleasesHandshake()
    {
        QTemporaryDir dir;
        FakeDiscordServer server(dir.path(), 0, Handshake::Silent);
        // Declared before the thread, so it is destroyed after it; the client on that thread holds
        // a pointer to this object.
        rpc::IpcInterrupter interrupter;
        QString outcome;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            outcome =
                outcomeOf([&] { rpc::UnixDiscordIpcClient client(clientId, runtimeDir(dir.path()), &interrupter); });
        }));
        thread->start();
        // Once the server has the handshake frame, the client is past its send and has nothing
        // left to do but wait for an answer that does not come.
        QTRY_COMPARE(server.frames().size(), 1);
        QVERIFY(!thread->isFinished());
        interrupter.interrupt();
        QTRY_VERIFY(thread->isFinished());
        QVERIFY2(outcome.startsWith(QStringLiteral("ipc: ")), qPrintable(outcome));
        QTRY_VERIFY(server.clientClosed());
    }

    // Discord's listen queue is full, so the connect waits for an accept that never comes: interrupting from
    // another thread ends that wait too.
    void interruptReleasesConnect()
    {
        QTemporaryDir dir;
        FullListener listener(dir.filePath(QStringLiteral("discord-ipc-0")));
        QVERIFY(listener.full());
        rpc::IpcInterrupter interrupter;
        QString outcome;
        // Kernel thread id, which asleep() needs to look at the right thread. It is atomic because
        // one thread writes it and the other polls it; 0 means the thread has not started running
        // yet.
        std::atomic<int> threadId{0};
        std::unique_ptr<QThread> thread(QThread::create([&] {
            threadId = static_cast<int>(::gettid());
            outcome =
                outcomeOf([&] { rpc::UnixDiscordIpcClient client(clientId, runtimeDir(dir.path()), &interrupter); });
        }));
        thread->start();
        // A failed check below must not leave the thread blocked for ever: the test would hang instead of failing.
        const auto release = qScopeGuard([&] {
            interrupter.interrupt();
            thread->wait();
        });
        QTRY_VERIFY_WITH_TIMEOUT(threadId.load() != 0 && asleep(threadId.load()), 20000); // waiting inside the connect
        QVERIFY(!thread->isFinished());
        interrupter.interrupt();
        QTRY_VERIFY(thread->isFinished()); // hang detector
        QCOMPARE(outcome, QStringLiteral("ipc: Discord pipe released by the program"));
    }

    // A peer that answers the handshake and then reads nothing: once the channel is full the client's send
    // waits, and interrupting from another thread ends that wait too.
    void interruptReleasesSend()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("discord-ipc-0")));
        // Zero-initialised, so the byte after the copied path is already the terminating NUL,
        // which the copy itself leaves out.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0);
        QVERIFY(::listen(listener, 1) == 0);
        std::atomic<int> peer{-1};
        std::unique_ptr<QThread> server(QThread::create([&] {
            const int client = ::accept(listener, nullptr, nullptr);
            QByteArray handshake(handshakeFrame.size(), Qt::Uninitialized);
            // MSG_WAITALL keeps the call waiting until the whole handshake frame is in, even if it
            // arrives in pieces, so none of it is left unread when READY is sent.
            if (::recv(client, handshake.data(), static_cast<size_t>(handshake.size()), MSG_WAITALL) > 0) {
                const QByteArray ready = ipcframe(1, FakeDiscordServer::readyPayload());
                [[maybe_unused]] const auto sent = ::send(client, ready.constData(), size_t(ready.size()), 0);
            }
            // Stored only after READY has gone out, so a non-negative value tells the test thread
            // that the handshake was answered and also hands over the descriptor to close.
            peer = client; // kept open, never read again
        }));
        server->start();

        rpc::IpcInterrupter interrupter;
        QString outcome;
        std::atomic<int> threadId{0};
        std::unique_ptr<QThread> thread(QThread::create([&] {
            threadId = static_cast<int>(::gettid());
            outcome = outcomeOf([&] {
                rpc::UnixDiscordIpcClient client(clientId, runtimeDir(dir.path()), &interrupter);
                // Each activity carries 256 KiB, so a few sends fill a channel nobody reads. The
                // loop has no exit of its own: it ends when set_activity throws, and outcomeOf
                // turns that into text.
                const Json activity = {{"details", std::string(256 * 1024, 'x')}};
                for (;;)
                    client.set_activity(activity);
            });
        }));
        thread->start();
        // This must come before the sleep check, since a thread still waiting for the handshake
        // would also look asleep.
        QTRY_VERIFY(peer.load() >= 0);
        QTRY_VERIFY(asleep(threadId.load())); // the channel is full: waiting inside a send
        interrupter.interrupt();
        QTRY_VERIFY(thread->isFinished()); // hang detector
        QCOMPARE(outcome, QStringLiteral("ipc: Discord pipe released by the program"));
        // The peer thread must have ended before the descriptors it used are closed.
        QVERIFY(server->wait());
        ::close(peer.load());
        ::close(listener);
    }

    void interruptedBeforeConnecting()
    {
        QTemporaryDir dir;
        FakeDiscordServer server(dir.path());
        rpc::IpcInterrupter interrupter;
        // Interrupting before any client exists has to be remembered by the interrupter: the
        // constructor then throws without connecting, which the count of 0 connections confirms.
        interrupter.interrupt();
        QCOMPARE(outcomeOf([&] { rpc::UnixDiscordIpcClient client(clientId, runtimeDir(dir.path()), &interrupter); }),
                 QStringLiteral("ipc: Discord pipe released by the program"));
        QCOMPARE(server.connections(), 0);
    }
};

#endif

// Placed after the #endif so that it serves the class of either branch, which share one name. The
// guiless variant creates a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestUnixDiscordIpcClient)
#include "TestUnixDiscordIpcClient.moc"

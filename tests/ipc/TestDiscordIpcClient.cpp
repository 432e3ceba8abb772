/*
 * Runs the Discord IPC client against scripted bytes and checks what it writes, how much it asks
 * to read and which errors it raises. A test fills a setup with the peer's frames and constructs
 * the client subclass, which normally performs the handshake at once, so the answer must be in the
 * buffer beforehand. Later calls read on from the same buffer or from a separate store of already
 * arrived bytes. The transport hooks log into a trace owned by the test, which therefore stays
 * readable when construction throws. Frames have an 8-byte header, opcode then payload length,
 * both little-endian 32-bit, followed by JSON.
 */
#include "FakeDiscordServer.h"
#include "IpcFrames.h"
#include "JsonText.h"
#include "TestInit.h"
#include "rpc/DiscordIpcClient.h"
#include "rpc/DiscordIpcError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

#include <system_error>

// The client's own logic (framing, handshake, close, scope, activity messages, dropped answers) over an
// in-memory transport: what the peer sends comes from a QBuffer, what the client writes is recorded.

using namespace tarvex;
using Json = platform::json::Json;

namespace {
// The same digits are spelled out in handshakeWrite() and in the expected log records, so they
// have to change together.
const QString clientId = QStringLiteral("123456789012345678");

// What the transport saw: "connect", "write <opcode> <payload>" (one per _write call), "close".
struct Trace
{
    QStringList events;
    // The sizes the client asked for, not what it got: this shows whether a short read was
    // continued with just the remainder.
    QList<qsizetype> recvRequests;
    int readAvailableCalls = 0;
};

// Replaces the transport hooks and leaves the rest of the client as it is. It holds the trace by
// reference, so the trace must outlive the client.
class BufferClient : public rpc::DiscordIpcClient
{
public:
    // Filled by position in the tests, as in {bytes, 2, false}, so the order of the members
    // matters.
    struct Setup
    {
        QByteArray input;          // what the peer sends
        qsizetype chunk = 1 << 20; // at most this many bytes per _recv
        bool handshake = true;     // run the construction steps
    };

    BufferClient(const Setup &setup, Trace &trace) : DiscordIpcClient(clientId), m_chunk(setup.chunk), m_trace(trace)
    {
        m_input.setData(setup.input);
        m_input.open(QIODevice::ReadOnly);
        // Called here and not from the base constructor, where virtual calls would not yet reach
        // the overrides below. The input must be open by now, since the handshake reads the answer
        // from it.
        if (setup.handshake)
            connectAndHandshake();
    }

    using DiscordIpcClient::_recv_exactly;
    using DiscordIpcClient::_recv_header;

    // Appends behind the read position, so the client finds these bytes after whatever it has not
    // read yet.
    void feed(const QByteArray &bytes) { m_input.buffer().append(bytes); }
    QByteArray available; // handed out by readAvailable, as already arrived
    // Set after construction, so that the handshake still goes through and later writes fail.
    bool failWrites = false;

protected:
    void _connect() override { m_trace.events << QStringLiteral("connect"); }
    // Expects a whole frame per call: a header written separately would fail the length check.
    // Closing with an empty object gives 10 bytes, length 2, and is recorded as "write 2 {}".
    void _write(const QByteArray &data) override
    {
        // Thrown before anything is recorded, so a failed write leaves no event in the trace.
        if (failWrites)
            throw std::system_error(EPIPE, std::generic_category());
        const auto length = qFromLittleEndian<quint32>(data.constData() + 4);
        QVERIFY2(length == data.size() - 8, "header length is the payload's byte count");
        m_trace.events << QStringLiteral("write %1 %2")
                              .arg(qFromLittleEndian<quint32>(data.constData()))
                              .arg(QString::fromLatin1(data.mid(8)));
    }
    // Once the buffer is used up this returns an empty array, which the client has to take as the
    // end of the stream.
    QByteArray _recv(qsizetype size) override
    {
        m_trace.recvRequests << size;
        return m_input.read(qMin(size, m_chunk));
    }
    void _close() override { m_trace.events << QStringLiteral("close"); }
    // Leaves m_input and recvRequests alone, so a test can tell these reads from blocking ones.
    QByteArray readAvailable(qsizetype size) override
    {
        ++m_trace.readAvailableCalls;
        const QByteArray out = available.left(size);
        available.remove(0, out.size());
        return out;
    }

private:
    QBuffer m_input;
    qsizetype m_chunk;
    Trace &m_trace;
};

QString handshakeWrite()
{
    return QStringLiteral("write 0 ") + QString::fromLatin1(jsonText("{'v':1,'client_id':'123456789012345678'}"));
}

// The outcome of constructing a client: "ok", "ipc: <message>", "runtime: <message>" or "parse".
QString construct(const BufferClient::Setup &setup, Trace &trace)
{
    try {
        // The client is gone when this block is left; the caller judges the run by the returned
        // text and the trace.
        BufferClient client(setup, trace);
        return QStringLiteral("ok");
    } catch (const rpc::DiscordIpcError &error) {
        return QStringLiteral("ipc");
    } catch (const Json::parse_error &) {
        return QStringLiteral("parse");
    } catch (const std::runtime_error &error) {
        return QStringLiteral("runtime: ") + QString::fromUtf8(error.what());
    }
}

// Filter rules hold for the whole process, so the destructor clears them again for the tests that
// follow, even when a check returns early.
struct DebugRecords
{
    DebugRecords() { QLoggingCategory::setFilterRules(QStringLiteral("rpc=true")); }
    ~DebugRecords() { QLoggingCategory::setFilterRules(QString()); }
};
} // namespace

class TestDiscordIpcClient : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void handshake_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qsizetype>("chunk");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("events");
        const QByteArray ready = FakeDiscordServer::readyPayload();
        const QByteArray refusal = jsonText("{'code':4000,'message':'Invalid Client ID'}");
        const QStringList handshake{QStringLiteral("connect"), handshakeWrite()};
        // Expected only where the peer answers with a close frame. The other refused or broken
        // answers leave the trace at the handshake, with no close frame sent.
        const QStringList closed = handshake + QStringList{QStringLiteral("write 2 {}"), QStringLiteral("close")};
        QTest::newRow("ready") << ipcframe(1, ready) << qsizetype(1 << 20) << QStringLiteral("ok") << handshake;
        QTest::newRow("ready one byte at a time")
            << ipcframe(1, ready) << qsizetype(1) << QStringLiteral("ok") << handshake;
        QTest::newRow("ready in threes") << ipcframe(1, ready) << qsizetype(3) << QStringLiteral("ok") << handshake;
        QTest::newRow("close answer: own close frame, released, then the error")
            << ipcframe(2, refusal) << qsizetype(1 << 20) << QStringLiteral("runtime: ") + QString::fromLatin1(refusal)
            << closed;
        // The opcode decides: members that would mean ready count for nothing in a close frame.
        QTest::newRow("ready members in a close frame")
            << ipcframe(2, jsonText("{'cmd':'DISPATCH','evt':'READY'}")) << qsizetype(1 << 20)
            << QStringLiteral("runtime: ") + QString::fromLatin1(jsonText("{'cmd':'DISPATCH','evt':'READY'}"))
            << closed;
        QTest::newRow("another event") << ipcframe(1, jsonText("{'cmd':'DISPATCH','evt':'ERROR'}")) << qsizetype(1 << 20)
                                       << QStringLiteral("runtime: ") +
                                              QString::fromLatin1(jsonText("{'cmd':'DISPATCH','evt':'ERROR'}"))
                                       << handshake;
        // The right members under opcode 0 are refused as well; ready is accepted under opcode 1.
        QTest::newRow("ready under the handshake opcode")
            << ipcframe(0, jsonText("{'cmd':'DISPATCH','evt':'READY'}")) << qsizetype(1 << 20)
            << QStringLiteral("runtime: ") + QString::fromLatin1(jsonText("{'cmd':'DISPATCH','evt':'READY'}"))
            << handshake;
        // Valid JSON without members must end in the same refusal, not in a failed look-up of
        // "cmd".
        QTest::newRow("not an object") << ipcframe(1, "[1]") << qsizetype(1 << 20) << QStringLiteral("runtime: [1]")
                                       << handshake;
        QTest::newRow("end of stream in the header")
            << ipcframe(1, ready).left(5) << qsizetype(1 << 20) << QStringLiteral("ipc") << handshake;
        // Reads of at most 7 bytes split the header into 7 and 1; the payload then ends one byte
        // short of its announced length.
        QTest::newRow("end of stream in the payload")
            << ipcframe(1, ready).chopped(1) << qsizetype(7) << QStringLiteral("ipc") << handshake;
        // The length matches the payload, so framing succeeds and the parser is what fails.
        QTest::newRow("not json") << ipcframe(1, "{\"cmd\":") << qsizetype(1 << 20) << QStringLiteral("parse")
                                  << handshake;
    }

    void handshake()
    {
        QFETCH(QByteArray, answer);
        QFETCH(qsizetype, chunk);
        QFETCH(QString, outcome);
        QFETCH(QStringList, events);
        Trace trace;
        // Qt Test fails a test whose announced message does not come, so the warning is announced
        // just for the rows that close.
        if (events.contains(QStringLiteral("close")))
            QTest::ignoreMessage(QtWarningMsg, "closing connection");
        QCOMPARE(construct({answer, chunk}, trace), outcome);
        QCOMPARE(trace.events, events);
        // Short reads were continued, never asking for more than the header or the announced payload.
        const qsizetype announced = answer.size() >= 8 ? qFromLittleEndian<quint32>(answer.constData() + 4) : 0;
        // The 8 covers the header request when the payload is shorter, as with the 3 bytes of
        // "[1]". The answer cut to 5 bytes has no readable length and counts as 0, which also
        // leaves 8 as the limit.
        for (qsizetype request : trace.recvRequests)
            QVERIFY(request <= qMax<qsizetype>(8, announced));
    }

    // A header announcing more than 16 MiB fails before anything of the payload is asked for.
    void oversizedHeader()
    {
        Trace trace;
        BufferClient client({ipcframe(1, FakeDiscordServer::readyPayload()), 1 << 20}, trace);
        // The length bytes 01 00 00 01 read little-endian as 0x01000001, or 16777217: one byte
        // over 16 MiB. The 64 bytes behind them are there to be read, so a client that went on to
        // the payload would show up in the trace.
        client.feed(ipcframe(1, {}).left(4) + QByteArray("\x01\x00\x00\x01", 4) + QByteArray(64, 'x'));
        // Forgets the handshake's reads, so the single 8 expected below is the request for this
        // header.
        trace.recvRequests.clear();
        QVERIFY_THROWS_EXCEPTION(rpc::DiscordIpcError, client.recv());
        QCOMPARE(trace.recvRequests, QList<qsizetype>({8}));
    }

    void recvExactly_data()
    {
        QTest::addColumn<qsizetype>("chunk");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<int>("reads");
        QTest::newRow("one byte per read") << qsizetype(1) << qsizetype(12) << 12;
        // The 12 bytes arrive as 5, 5 and 2.
        QTest::newRow("five per read") << qsizetype(5) << qsizetype(12) << 3;
        QTest::newRow("all at once") << qsizetype(100) << qsizetype(12) << 1;
        QTest::newRow("nothing wanted, nothing read") << qsizetype(1) << qsizetype(0) << 0;
    }

    void recvExactly()
    {
        QFETCH(qsizetype, chunk);
        QFETCH(qsizetype, count);
        QFETCH(int, reads);
        Trace trace;
        // Without the handshake, which would try to read these letters as a frame.
        BufferClient client({QByteArray("abcdefghijklmnopqrst"), chunk, false}, trace);
        QCOMPARE(client._recv_exactly(count), QByteArray("abcdefghijklmnopqrst").left(count));
        QCOMPARE(trace.recvRequests.size(), reads);
        // The rest must still be there, which shows that the first call took no byte too many:
        // after 12 of the 20, the next 8 are "mnopqrst".
        QCOMPARE(client._recv_exactly(20 - count), QByteArray("abcdefghijklmnopqrst").mid(count));
    }

    // The stream ends before the count has arrived: an error, never an endless loop.
    void recvExactlyAtEndOfStream()
    {
        Trace trace;
        BufferClient client({QByteArray("abcde"), 2, false}, trace);
        QVERIFY_THROWS_EXCEPTION(rpc::DiscordIpcError, client._recv_exactly(8));
        // Reads of 2, 2 and 1 bytes bring the remainder from 8 down to 6, 4 and 3; the request for
        // 3 gets nothing and ends in the error.
        QCOMPARE(trace.recvRequests, QList<qsizetype>({8, 6, 4, 3}));
    }

    // Header and payload go out in one write.
    void sendWritesOnce()
    {
        Trace trace;
        BufferClient client({{}, 1, false}, trace);
        // Expected back exactly as it went in: "b" stays ahead of "a", 2.0 keeps its fraction and
        // the accented letter is escaped again. With no opcode given, the frame goes out under 1.
        client.send(Json::parse(jsonText("{'cmd':'X','args':{'b':[1,2.0],'a':'\\u00e9'}}").toStdString()));
        client.send(Json::object(), rpc::OP_CLOSE);
        QCOMPARE(trace.events,
                 QStringList({QStringLiteral("write 1 ") +
                                  QString::fromLatin1(jsonText("{'cmd':'X','args':{'b':[1,2.0],'a':'\\u00e9'}}")),
                              QStringLiteral("write 2 {}")}));
    }

    // Every record with its level and text, once debug and info are switched on.
    void records()
    {
        // Has to come before the client is constructed, because the first three records are
        // written during the handshake.
        DebugRecords on;
        const QByteArray ready = FakeDiscordServer::readyPayload();
        QTest::ignoreMessage(QtDebugMsg, jsonText("sending {'v':1,'client_id':'123456789012345678'}").constData());
        QTest::ignoreMessage(QtDebugMsg, QByteArray("received " + ready).constData());
        QTest::ignoreMessage(QtInfoMsg, "connected via ID 123456789012345678");
        QTest::ignoreMessage(QtWarningMsg, "closing connection");
        QTest::ignoreMessage(QtDebugMsg, "sending {}");
        Trace trace;
        BufferClient client({ipcframe(1, ready)}, trace);
        client.close();
    }

    void closeWhenSendingFails()
    {
        Trace trace;
        BufferClient client({ipcframe(1, FakeDiscordServer::readyPayload())}, trace);
        client.failWrites = true;
        QTest::ignoreMessage(QtWarningMsg, "closing connection");
        // The write error reaches the caller, but the transport must have been released first, as
        // the last event shows.
        QVERIFY_THROWS_EXCEPTION(std::system_error, client.close());
        QCOMPARE(trace.events.last(), QStringLiteral("close"));
    }

    void scope_data()
    {
        QTest::addColumn<bool>("failWrites");
        QTest::addColumn<QStringList>("ending");
        QTest::newRow("close frame, then released")
            << false << QStringList{QStringLiteral("write 2 {}"), QStringLiteral("close")};
        QTest::newRow("sending fails: released all the same") << true << QStringList{QStringLiteral("close")};
    }

    // Entering the scope yields the client; leaving it closes the client.
    void scope()
    {
        QFETCH(bool, failWrites);
        QFETCH(QStringList, ending);
        Trace trace;
        BufferClient client({ipcframe(1, FakeDiscordServer::readyPayload())}, trace);
        QTest::ignoreMessage(QtWarningMsg, "closing connection");
        {
            // The guard closes the client when the block ends. Unlike a direct close(), it must
            // not let a write error out: in the failing row an exception leaving the block would
            // break the test.
            const auto scope = client.enter();
            QCOMPARE(&scope.client(), &client);
            client.failWrites = failWrites;
            QVERIFY(!trace.events.contains(QStringLiteral("close")));
        }
        // Skips the connect and the handshake write.
        QCOMPARE(trace.events.mid(2), ending);
    }

    // SET_ACTIVITY: cmd, args (pid, activity), nonce; the activity as given; pure ASCII; a fresh nonce each time.
    void setActivity()
    {
        Trace trace;
        BufferClient client({ipcframe(1, FakeDiscordServer::readyPayload())}, trace);
        Json activity = Json::object();
        activity["state"] = "v2.7";
        Json button = Json::object();
        button["label"] = QStringLiteral("クールなツールの配布先").toStdString();
        activity["buttons"] = Json::array({button});
        client.set_activity(activity);
        client.set_activity(activity);
        // Connect, handshake and one write per call. The input holds nothing after the ready
        // frame, so a call that waited for its answer would run into the end of the stream.
        QCOMPARE(trace.events.size(), 4);
        // Anchored at both ends, so the member order and the absence of spaces are checked too.
        // The nonce must be a version 4 UUID: a 4 opens its third group, and 8, 9, a or b its
        // fourth.
        const QRegularExpression shape(QStringLiteral(
            "^write 1 \\{\"cmd\":\"SET_ACTIVITY\",\"args\":\\{\"pid\":(\\d+),\"activity\":"
            "\\{\"state\":\"v2.7\",\"buttons\":\\[\\{\"label\":\"\\\\u30af\\\\u30fc\\\\u30eb\\\\u306a\\\\u30c4"
            "\\\\u30fc\\\\u30eb\\\\u306e\\\\u914d\\\\u5e03\\\\u5148\"\\}\\]\\}\\},"
            "\"nonce\":\"([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})\"\\}$"));
        QStringList nonces;
        for (const QString &event : trace.events.mid(2)) {
            const QRegularExpressionMatch match = shape.match(event);
            QVERIFY2(match.hasMatch(), qPrintable(event));
            QCOMPARE(match.captured(1).toLongLong(), QCoreApplication::applicationPid());
            nonces << match.captured(2);
        }
        QVERIFY(nonces[0] != nonces[1]);
    }

    // Answers that have arrived are dropped whole without a blocking read; a frame cut short waits for its rest.
    void setActivityDropsAnswers()
    {
        Trace trace;
        BufferClient client({ipcframe(1, FakeDiscordServer::readyPayload())}, trace);
        const QByteArray kept = ipcframe(1, jsonText("{'cmd':'KEPT','pad':'0123456789'}"));
        // Two whole answers, then 13 bytes of a third: its header and 5 bytes of payload. The
        // client must drop the first two and hold on to the fragment.
        client.available = ipcframe(1, jsonText("{'cmd':'SET_ACTIVITY'}")) + ipcframe(1, "{}") + kept.left(13);
        trace.recvRequests.clear();
        client.set_activity(Json::object());
        QCOMPARE(trace.recvRequests.size(), 0);
        QVERIFY(client.available.isEmpty());
        // The rest comes through the blocking transport, so recv() has to join it to the 13 bytes
        // kept earlier; losing them would make it read payload as a header.
        client.feed(kept.mid(13));
        const auto message = client.recv();
        QCOMPARE(message.opcode, rpc::OP_FRAME);
        QCOMPARE(message.payload["cmd"].get<std::string>(), std::string("KEPT"));
    }

    void setActivityRefusesOversizedAnswer()
    {
        Trace trace;
        BufferClient client({ipcframe(1, FakeDiscordServer::readyPayload())}, trace);
        // The length bytes 01 00 00 02 mean 0x02000001, or 33554433, above the 16 MiB limit. Just
        // the header has arrived, so the client must refuse it at once and not keep it as a frame
        // cut short.
        client.available = QByteArray("\x01\x00\x00\x00\x01\x00\x00\x02", 8);
        QVERIFY_THROWS_EXCEPTION(rpc::DiscordIpcError, client.set_activity(Json::object()));
    }
};

QTEST_GUILESS_MAIN(TestDiscordIpcClient)
#include "TestDiscordIpcClient.moc"

/*
 * Pins down the byte format of Discord IPC frames: an eight-byte header holding opcode and payload
 * length, then JSON text. Expected bytes are built here from literals and small helpers, so an
 * encoder and decoder sharing one mistake would still fail. Qt Test runs a slot once per row of
 * the table filled by its _data partner. Malformed input must throw, and the exception type is
 * part of what is checked. The last test joins both directions through one device.
 */
#include "JsonText.h"
#include "TestInit.h"
#include "rpc/DiscordIpcError.h"
#include "rpc/framecodec.h"

#include <QBuffer>
#include <QTest>

using namespace tarvex;
using Json = platform::json::Json;

namespace {
// Shifting, rather than copying memory, makes the result independent of the host's byte order: 258
// (0x102) gives 02 01 00 00.
QByteArray le32(quint32 value)
{
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((value >> shift) & 0xff));
    return bytes;
}

bool pureAscii(const QByteArray &bytes)
{
    // The cast matters where char is signed: byte 0xe3 would be negative there and pass the
    // comparison.
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) <= 127; });
}
} // namespace

class TestFrameCodec : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void opcodes()
    {
        QCOMPARE(rpc::OP_HANDSHAKE, 0u);
        QCOMPARE(rpc::OP_FRAME, 1u);
        QCOMPARE(rpc::OP_CLOSE, 2u);
        QCOMPARE(rpc::OP_PING, 3u);
        QCOMPARE(rpc::OP_PONG, 4u);
    }

    // The handshake frame byte for byte: little-endian opcode and length, then the compact payload.
    void handshakeFrame()
    {
        Json handshake = Json::object();
        handshake["v"] = 1;
        handshake["client_id"] = "123456789012345678";
        // Members must come out in insertion order, v first. The text is 40 bytes long, so the
        // length field is 28 00 00 00.
        const QByteArray payload = jsonText("{'v':1,'client_id':'123456789012345678'}");
        QCOMPARE(rpc::encodeFrame(rpc::OP_HANDSHAKE, handshake), le32(0) + le32(payload.size()) + payload);
        QCOMPARE(rpc::encodeFrame(rpc::OP_CLOSE, Json::object()), le32(2) + le32(2) + QByteArrayLiteral("{}"));
    }

    void compact_data()
    {
        QTest::addColumn<QByteArray>("json");     // parsed, then written again
        QTest::addColumn<QByteArray>("expected"); // as the client writes it
        // Dropping the fraction would turn the number into an integer on the wire.
        QTest::newRow("whole float keeps .0")
            << QByteArrayLiteral("{\"start\":1734567890.0}") << QByteArrayLiteral("{\"start\":1734567890.0}");
        QTest::newRow("shortest float") << QByteArrayLiteral("[2.7,0.1,1e-7]") << QByteArrayLiteral("[2.7,0.1,1e-07]");
        // 4294967296 is 2^32, one more than 32 unsigned bits can hold.
        QTest::newRow("integers plain") << QByteArrayLiteral("[1, -5, 4294967296]")
                                        << QByteArrayLiteral("[1,-5,4294967296]");
        // Sorting the keys would put a before z and fail here.
        QTest::newRow("member order kept")
            << jsonText("{ 'z' : 1, 'a' : { 'y' : [ ], 'b' : null } }") << jsonText("{'z':1,'a':{'y':[],'b':null}}");
        QTest::newRow("japanese as lowercase escapes")
            << QByteArray("[\"\xe3\x82\xaf\xe3\x83\xbc\xe3\x83\xab\"]") << jsonText("['\\u30af\\u30fc\\u30eb']");
        // U+1F600 less 0x10000 is 0xf600; its upper ten bits give d83d, its lower ten de00.
        QTest::newRow("beyond the basic plane as a pair")
            << QByteArray("[\"\xf0\x9f\x98\x80\"]") << jsonText("['\\ud83d\\ude00']");
        QTest::newRow("control and quote escaped")
            << QByteArray("[\"a\\\"b\\\\c\\n\\u0001\"]") << QByteArray("[\"a\\\"b\\\\c\\n\\u0001\"]");
    }

    void compact()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, expected);
        const QByteArray written = rpc::compactJson(rpc::decodePayload(json));
        QCOMPARE(written, expected);
        QVERIFY(pureAscii(written));
    }

    void header_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("opcode");
        QTest::addColumn<quint32>("length");
        // The explicit size keeps the final zero byte, which would otherwise end the string. That
        // zero also keeps the length, 0x00070605, under the 16 MiB limit.
        QTest::newRow("little endian") << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x00", 8) << 0x04030201u
                                       << 0x00070605u;
        // The limit is inclusive: 16777216 passes, while 16777217 is refused in badHeader.
        QTest::newRow("at the limit") << le32(1) + le32(16 * 1024 * 1024) << 1u << 16u * 1024 * 1024;
        QTest::newRow("empty payload, extra bytes ignored") << le32(2) + le32(0) + "{}" << 2u << 0u;
    }

    void header()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, opcode);
        QFETCH(quint32, length);
        const rpc::FrameHeader decoded = rpc::decodeHeader(bytes);
        QCOMPARE(decoded.opcode, opcode);
        QCOMPARE(decoded.length, length);
    }

    void badHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one byte over 16 MiB") << le32(1) + le32(16 * 1024 * 1024 + 1);
        // Read as a signed number this would be -1 and slip under an upper limit.
        QTest::newRow("4 GiB") << le32(1) + le32(0xffffffffu);
        QTest::newRow("short") << QByteArray("\x01\x00\x00\x00\x02", 5);
    }

    void badHeader()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(rpc::DiscordIpcError, rpc::decodeHeader(bytes));
    }

    void badPayload_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("not json") << QByteArrayLiteral("{\"cmd\":");
        QTest::newRow("invalid utf-8") << QByteArray("{\"cmd\":\"\xff\xfe\"}");
        // A header may announce length 0, but the empty payload is not valid JSON.
        QTest::newRow("empty") << QByteArray();
    }

    void badPayload()
    {
        QFETCH(QByteArray, payload);
        // Malformed text surfaces as the JSON library's own exception, not as DiscordIpcError, so
        // a caller has two types to handle.
        QVERIFY_THROWS_EXCEPTION(Json::parse_error, rpc::decodePayload(payload));
    }

    // A peer's message nested 100,000 deep, followed by another member: parsing it whole once overflowed the
    // stack (the parsed member was copied when the next one was added). It is refused as a protocol error.
    void deepPayloadRefused()
    {
        // The brackets balance, so the text is valid JSON and only its depth can cause the
        // refusal.
        const QByteArray deep = "{\"data\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + ", \"evt\": null}";
        QVERIFY_THROWS_EXCEPTION(rpc::DiscordIpcError, rpc::decodePayload(deep));
    }

    // Frames written one after another into a device read back whole, in order.
    void roundTripThroughBuffer()
    {
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::ReadWrite));
        Json first = Json::object();
        first["cmd"] = "DISPATCH";
        first["evt"] = "READY";
        buffer.write(rpc::encodeFrame(rpc::OP_FRAME, first));
        buffer.write(rpc::encodeFrame(rpc::OP_CLOSE, Json::object()));
        // Reading and writing share one position, which stands at the end after the writes.
        buffer.seek(0);
        QList<std::pair<quint32, Json>> read;
        while (!buffer.atEnd()) {
            // The decoded length decides how much to read next; a wrong one would make the
            // following header start mid-frame.
            const rpc::FrameHeader header = rpc::decodeHeader(buffer.read(rpc::headerSize));
            read.append(std::make_pair(header.opcode, rpc::decodePayload(buffer.read(header.length))));
        }
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].first, rpc::OP_FRAME);
        QVERIFY(read[0].second == first);
        QCOMPARE(read[1].first, rpc::OP_CLOSE);
        QVERIFY(read[1].second == Json::object());
    }
};

QTEST_GUILESS_MAIN(TestFrameCodec)
#include "TestFrameCodec.moc"

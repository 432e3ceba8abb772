#include "TestInit.h"
#include "platform/Json.h"

#include <QTest>

using namespace tarvex::platform;

namespace {
// `depth` arrays inside each other, the innermost holding `inner`.
QByteArray nestedArrays(int depth, const QByteArray &inner = {})
{
    return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

// `depth` objects inside each other, each the value of the member "a".
QByteArray nestedObjects(int depth)
{
    QByteArray text;
    for (int level = 1; level < depth; ++level)
        text += "{\"a\": ";
    text += "{}";
    return text + QByteArray(depth - 1, '}');
}
} // namespace

class TestJson : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void nesting_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("within");
        QTest::newRow("flat") << QByteArray(R"({"a": 1, "b": [], "c": {}})") << 2 << true;
        QTest::newRow("array in array") << QByteArray("[[]]") << 1 << false;
        QTest::newRow("object in object") << QByteArray(R"({"a": {}})") << 1 << false;
        QTest::newRow("siblings do not add up") << QByteArray("[[], [], {}]") << 2 << true;
        QTest::newRow("brackets in a string") << QByteArray("[\"[[[{{{\"]") << 1 << true;
        QTest::newRow("escaped quote keeps the string open") << QByteArray("[\"\\\"[[\", 1]") << 1 << true;
        // The string "\\" ends at its second quote, so the brackets after it count.
        QTest::newRow("escaped backslash ends the string") << QByteArray("[\"\\\\\", [[]]]") << 2 << false;
        QTest::newRow("stray closing brackets do not make room") << QByteArray("]]]][[") << 1 << false;
        QTest::newRow("text that is not JSON") << QByteArray("not json") << 1 << true;
        QTest::newRow("at the limit") << nestedArrays(json::maxDepth) << json::maxDepth << true;
        QTest::newRow("one over the limit") << nestedArrays(json::maxDepth + 1) << json::maxDepth << false;
    }

    // The scan that guards the parser counts only structural brackets.
    void nesting()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, limit);
        QFETCH(bool, within);
        QCOMPARE(json::nestingWithin(text, limit), within);
    }

    void parseDepth_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("parsed");
        const int limit = json::maxDepth;
        QTest::newRow("arrays at the limit") << nestedArrays(limit, "1") << true;
        QTest::newRow("objects at the limit") << nestedObjects(limit) << true;
        QTest::newRow("arrays one over") << nestedArrays(limit + 1, "1") << false;
        QTest::newRow("objects one over") << nestedObjects(limit + 1) << false;
        QTest::newRow("deep text in a string is flat") << QByteArray("[\"" + nestedArrays(100000) + "\"]") << true;
        // A member after a deep one: building the document copied the deep member, one call per level.
        QTest::newRow("100,000 deep, then a member")
            << QByteArray(R"({"Settings": )" + nestedArrays(100000) + R"(, "version": 2.7})") << false;
        QTest::newRow("100,000 deep objects") << nestedObjects(100000) << false;
    }

    // Too deep counts as not JSON, and whatever parses can be copied, compared and written again.
    void parseDepth()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, parsed);
        const auto document = json::parse(text);
        QCOMPARE(document.has_value(), parsed);
        if (!parsed)
            return;
        const json::Json copy = *document;
        QVERIFY(copy == *document);
        QCOMPARE(json::parse(json::dumpCompact(copy)), document);
    }
};

QTEST_GUILESS_MAIN(TestJson)
#include "TestJson.moc"

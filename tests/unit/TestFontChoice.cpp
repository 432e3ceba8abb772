#include "platform/fonts.h"

#include <QSet>
#include <QTest>

using namespace tarvex::platform;

// Which families a widget asks for and whether merging stays on, as a function of which families are
// installed and which of them have every glyph the widget draws.
class TestFontChoice : public QObject
{
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("covering");
        QTest::addColumn<bool>("usertext");
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<bool>("merging");

        const QStringList gothic{QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"),
                                 QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")};
        const QStringList linux{QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("IPAGothic")};
        const QStringList japanese{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic"),
                                   QStringLiteral("Yu Gothic UI"), QStringLiteral("MS ゴシック")};

        QTest::newRow("Japanese face installed after missing ones: it alone, merging off")
            << gothic << linux << japanese << false << QStringList{QStringLiteral("Noto Sans CJK JP")} << false;
        QTest::newRow("the same face for an entry: merging kept")
            << gothic << linux << japanese << true << QStringList{QStringLiteral("Noto Sans CJK JP")} << true;
        QTest::newRow("first requested installed: later ones not asked for")
            << QStringList{QStringLiteral("Yu Gothic UI"), QStringLiteral("Noto Sans CJK JP")}
            << QStringList{QStringLiteral("Yu Gothic UI"), QStringLiteral("Noto Sans CJK JP")} << japanese << false
            << QStringList{QStringLiteral("Yu Gothic UI")} << false;
        QTest::newRow("no Japanese face installed (Windows without it): all requested, merging kept")
            << gothic << QStringList{QStringLiteral("Segoe UI")} << japanese << false << gothic << true;
        QTest::newRow("nothing installed, entry: all requested, merging kept")
            << gothic << QStringList{} << japanese << true << gothic << true;
        QTest::newRow("label face lacks the text's glyphs: merging kept, installed fallbacks after it")
            << QStringList{QStringLiteral("Noto Sans"), QStringLiteral("Missing JP"), QStringLiteral("IPAGothic")}
            << linux << japanese << false << QStringList{QStringLiteral("Noto Sans"), QStringLiteral("IPAGothic")}
            << true;
        QTest::newRow("label face has every glyph (Latin text): merging off")
            << QStringList{QStringLiteral("Noto Sans")} << linux << QStringList{QStringLiteral("Noto Sans")} << false
            << QStringList{QStringLiteral("Noto Sans")} << false;
    }

    void choice()
    {
        QFETCH(QStringList, requested);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, covering);
        QFETCH(bool, usertext);
        QFETCH(QStringList, families);
        QFETCH(bool, merging);
        QStringList lookedup;
        const auto isinstalled = [&](const QString &family) {
            lookedup << family;
            return installed.contains(family);
        };
        const auto covers = [&](const QString &family) { return covering.contains(family); };
        const fonts::FontChoice choice = fonts::choose(requested, isinstalled, covers, usertext);
        QCOMPARE(choice.families, families);
        QCOMPARE(choice.merging, merging);
        // No family after an installed face that covers everything is looked up (a look-up may cost a search).
        if (installed.contains(choice.families.first()) && covering.contains(choice.families.first()))
            QCOMPARE(lookedup.last(), choice.families.first());
    }

    void applied_data()
    {
        QTest::addColumn<bool>("merging");
        QTest::newRow("merging off") << false;
        QTest::newRow("merging on") << true;
    }

    // The strategy follows the choice both ways: a font that had merging off gets it back for an entry.
    void applied()
    {
        QFETCH(bool, merging);
        QFont start;
        start.setStyleStrategy(merging ? QFont::NoFontMerging : QFont::PreferDefault);
        start.setPointSize(9);
        const QFont font = fonts::apply(start, {{QStringLiteral("Noto Sans CJK JP")}, merging});
        QCOMPARE(font.families(), QStringList{QStringLiteral("Noto Sans CJK JP")});
        QCOMPARE(bool(font.styleStrategy() & QFont::NoFontMerging), !merging);
        QCOMPARE(font.pointSize(), 9);
    }
};

QTEST_MAIN(TestFontChoice)
#include "TestFontChoice.moc"

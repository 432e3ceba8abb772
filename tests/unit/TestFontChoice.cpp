/*
 * Checks how a widget's font is chosen when some families are missing or lack glyphs, with plain
 * lists in place of the system's fonts. The tests of choose and japaneseface hand the functions
 * lambdas that answer from those lists and record how they were asked, so the cost of a search is
 * checked along with its result. The test of apply then sees that a choice ends up in a QFont. Qt
 * Test fills each table from the slot of the same name ending in _data, so the columns there must
 * match the QFETCH lines in name and type.
 */
#include "platform/fonts.h"

#include <QSet>
#include <QTest>

#include <algorithm>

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

        // The first two names are absent from linux, so a search through this list has two misses
        // before its first hit.
        const QStringList gothic{QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"),
                                 QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")};
        const QStringList linux{QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("IPAGothic")};
        // Serves as the covering column. Noto Sans is left out on purpose of these rows: it can be
        // installed and still count as lacking glyphs.
        const QStringList japanese{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic"),
                                   QStringLiteral("Yu Gothic UI"), QStringLiteral("MS ゴシック")};

        // Yu Gothic UI and Meiryo UI miss, Noto Sans CJK JP is installed and covers the text, so
        // the search ends there. IPAGothic is installed too but must not appear in the result.
        QTest::newRow("Japanese face installed after missing ones: it alone, merging off")
            << gothic << linux << japanese << false << QStringList{QStringLiteral("Noto Sans CJK JP")} << false;
        // Differs from the row above in usertext alone, which is enough to keep merging on
        // although the face covers the text.
        QTest::newRow("the same face for an entry: merging kept")
            << gothic << linux << japanese << true << QStringList{QStringLiteral("Noto Sans CJK JP")} << true;
        QTest::newRow("first requested installed: later ones not asked for")
            << QStringList{QStringLiteral("Yu Gothic UI"), QStringLiteral("Noto Sans CJK JP")}
            << QStringList{QStringLiteral("Yu Gothic UI"), QStringLiteral("Noto Sans CJK JP")} << japanese << false
            << QStringList{QStringLiteral("Yu Gothic UI")} << false;
        // Without a hit the requested list comes back whole and in its order, and merging stays on
        // so that Qt can still take glyphs from other fonts.
        QTest::newRow("no Japanese face installed (Windows without it): all requested, merging kept")
            << gothic << QStringList{QStringLiteral("Segoe UI")} << japanese << false << gothic << true;
        QTest::newRow("nothing installed, entry: all requested, merging kept")
            << gothic << QStringList{} << japanese << true << gothic << true;
        // Noto Sans is installed but not covering, so the search goes on: Missing JP is dropped
        // and IPAGothic is added. With merging off Qt would not turn to another font for the
        // missing glyphs.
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
        // Notes the family before answering, so lookedup holds the questions in order, misses
        // included, and its last entry shows where the search stopped.
        const auto isinstalled = [&](const QString &family) {
            lookedup << family;
            return installed.contains(family);
        };
        const auto covers = [&](const QString &family) { return covering.contains(family); };
        const fonts::FontChoice choice = fonts::choose(requested, isinstalled, covers, usertext);
        // Must come before the use of families.first() below: each row expects at least one family
        // and a failed QCOMPARE returns, so an empty list does not get that far.
        QCOMPARE(choice.families, families);
        QCOMPARE(choice.merging, merging);
        // No family after an installed face that covers everything is looked up (a look-up may cost a search).
        if (installed.contains(choice.families.first()) && covering.contains(choice.families.first()))
            QCOMPARE(lookedup.last(), choice.families.first());
    }

    void japaneseface_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("japanese");
        QTest::addColumn<QString>("face");

        const QStringList windows{QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"),
                                  QStringLiteral("MS UI Gothic")};
        // Five of the six names have to be turned down: the @ marks a vertical face, Mincho, 明朝
        // and Serif are serif faces, and HK has the Chinese forms.
        const QStringList listed{QStringLiteral("@MS UI Gothic"),     QStringLiteral("MS Mincho"),
                                 QStringLiteral("Noto Sans CJK HK"),  QStringLiteral("Noto Sans CJK JP"),
                                 QStringLiteral("Noto Serif CJK JP"), QStringLiteral("ＭＳ 明朝")};

        QTest::newRow("Windows 10: its UI face")
            << windows << QStringList{QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI")} << listed
            << QStringLiteral("Yu Gothic UI");
        // The third preferred face wins because the first two are missing. Noto Sans CJK JP is
        // installed as well, but a preferred face goes before it.
        QTest::newRow("older Windows: the first UI face it has")
            << windows << QStringList{QStringLiteral("MS UI Gothic"), QStringLiteral("Noto Sans CJK JP")} << listed
            << QStringLiteral("MS UI Gothic");
        QTest::newRow("no UI face: a Japanese gothic face, not the Chinese forms nor a serif or vertical face")
            << windows << QStringList{} << listed << QStringLiteral("Noto Sans CJK JP");
        // The serif face stands first and is passed over. Of the two that remain, the one listed
        // first is expected.
        QTest::newRow("no face named for Japan: any other that is not serif")
            << windows << QStringList{}
            << QStringList{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Droid Sans Fallback"),
                           QStringLiteral("Microsoft Sans Serif")}
            << QStringLiteral("Droid Sans Fallback");
        // Turning down every name with the word Serif in it would leave nothing here, as this is
        // the one face listed.
        QTest::newRow("a sans face whose name says serif too is not serif")
            << windows << QStringList{} << QStringList{QStringLiteral("Microsoft Sans Serif")}
            << QStringLiteral("Microsoft Sans Serif");
        // PMingLiU is the case that a check for the words Serif and Mincho alone would let
        // through.
        QTest::newRow("serif and vertical faces only: none")
            << windows << QStringList{}
            << QStringList{QStringLiteral("@Yu Gothic UI"), QStringLiteral("MS Mincho"), QStringLiteral("ＭＳ 明朝"),
                           QStringLiteral("Noto Serif CJK JP"), QStringLiteral("PMingLiU")}
            << QString();
    }

    // The face of a window's interface text; the installed Japanese faces are listed only when no preferred
    // face is installed (listing them reads every font's writing systems).
    void japaneseface()
    {
        QFETCH(QStringList, preferred);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, japanese);
        QFETCH(QString, face);
        int listings = 0;
        const auto isinstalled = [&](const QString &family) { return installed.contains(family); };
        const auto listing = [&] {
            ++listings;
            return japanese;
        };
        QCOMPARE(fonts::japaneseface(preferred, isinstalled, listing), face);
        const bool preferredinstalled = std::any_of(preferred.cbegin(), preferred.cend(),
                                                    [&](const QString &family) { return installed.contains(family); });
        // Exactly one listing is allowed when no preferred face is installed, so asking twice
        // fails as well as asking too early.
        QCOMPARE(listings, preferredinstalled ? 0 : 1);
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
        // Starts from the opposite of what the row expects, so apply has to set the flag in one
        // row and clear it in the other; leaving the font alone fails both.
        start.setStyleStrategy(merging ? QFont::NoFontMerging : QFont::PreferDefault);
        // Not part of the choice: it shows that apply keeps the other properties of the font it is
        // given.
        start.setPointSize(9);
        const QFont font = fonts::apply(start, {{QStringLiteral("Noto Sans CJK JP")}, merging});
        QCOMPARE(font.families(), QStringList{QStringLiteral("Noto Sans CJK JP")});
        QCOMPARE(bool(font.styleStrategy() & QFont::NoFontMerging), !merging);
        QCOMPARE(font.pointSize(), 9);
    }
};

// QFont needs a GUI application object, which QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TestFontChoice)
#include "TestFontChoice.moc"

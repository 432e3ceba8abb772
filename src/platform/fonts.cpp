/*
 * Settles which font families a widget names and whether Qt may merge in others. choose() and
 * japaneseface() rest on the tests and lists passed to them; installed(), covers() and
 * japanesefamilies() can supply these from the font database. apply() then turns a FontChoice into
 * a QFont. The cache in installed() is the one state kept between calls.
 */
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <iterator>

namespace tarvex::platform::fonts {

FontChoice choose(const QStringList &requested, const FamilyTest &installed, const FamilyTest &covers, bool usertext)
{
    const auto first = std::find_if(requested.cbegin(), requested.cend(), installed);
    if (first == requested.cend())
        return {requested, true};
    // A face that has every glyph needs no other: the families after it are not even looked up.
    if (covers(*first))
        return {{*first}, usertext};
    // With A, B and C requested and only B and C installed, `first` stands at B; copying starts
    // one past it, so the result is B, C and B is not tested again.
    QStringList present{*first};
    std::copy_if(std::next(first), requested.cend(), std::back_inserter(present), installed);
    return {present, true};
}

QFont apply(QFont font, const FontChoice &choice)
{
    font.setFamilies(choice.families);
    // setStyleStrategy() replaces the whole strategy, so flags that the incoming font carried are
    // not kept.
    font.setStyleStrategy(choice.merging ? QFont::PreferDefault : QFont::NoFontMerging);
    return font;
}

namespace {

bool serifname(const QString &family)
{
    const QString name = family.toLower();
    // "Sans Serif" contains "serif" as well, so "sans" cancels that match; it does not cancel the
    // ones below.
    return (name.contains(QLatin1String("serif")) && !name.contains(QLatin1String("sans"))) ||
           name.contains(QLatin1String("mincho")) || name.contains(QLatin1String("ming")) ||
           name.contains(QLatin1String("song")) || name.contains(QStringLiteral("明朝"));
}

bool japanname(const QString &family)
{
    return family.contains(QLatin1String("JP")) || family.contains(QLatin1String("Japan"), Qt::CaseInsensitive);
}

} // namespace

QString japaneseface(const QStringList &preferred, const FamilyTest &installed,
                     const std::function<QStringList()> &japanese)
{
    const auto first = std::find_if(preferred.cbegin(), preferred.cend(), installed);
    if (first != preferred.cend())
        return *first;
    const QStringList listed = japanese();
    QStringList candidates;
    std::copy_if(listed.cbegin(), listed.cend(), std::back_inserter(candidates),
                 [](const QString &family) { return !family.startsWith(QLatin1Char('@')) && !serifname(family); });
    // Stable, so the database's order holds within both groups: "X", "Y JP", "Z" becomes "Y JP",
    // "X", "Z", and "Y JP" is taken.
    std::stable_partition(candidates.begin(), candidates.end(), japanname);
    return candidates.isEmpty() ? QString() : candidates.first();
}

QStringList japanesefamilies()
{
    QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    families.removeIf([](const QString &family) { return !writesJapanese(family); });
    return families;
}

bool installed(const QString &family)
{
    // Installed under this very name needs no look-up; any other name is resolved once (on Linux a
    // fontconfig substitution, a few million instructions) and remembered, as fonts are not installed
    // while the program runs. Fonts are chosen on the GUI thread only.
    static QHash<QString, bool> known;
    const auto found = known.constFind(family);
    if (found != known.cend())
        return *found;
    const bool result =
        QFontDatabase::families().contains(family, Qt::CaseInsensitive) || QFontDatabase::hasFamily(family);
    // A negative result is kept too: a family once found missing stays missing for the run.
    known.insert(family, result);
    return result;
}

bool writesJapanese(const QString &family)
{
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return systems.contains(QFontDatabase::Japanese) && systems.contains(QFontDatabase::Latin);
}

FamilyTest covers(const QFont &font, const QString &text)
{
    // Both are captured by value, so the test can outlive the arguments it was made from.
    return [font, text](const QString &family) {
        QFont single = font;
        single.setFamilies({family});
        // With merging off the metrics speak for this family alone, not for faces that would lend
        // it glyphs.
        single.setStyleStrategy(QFont::NoFontMerging);
        const QFontMetrics metrics(single);
        // toUcs4() joins surrogate pairs, so a character beyond the basic plane is tested as one.
        // Empty text passes.
        for (const char32_t character : text.toUcs4())
            if (!QChar::isSpace(character) && !metrics.inFontUcs4(character))
                return false;
        return true;
    };
}

bool lacksGlyphs(const QFont &font, const QString &text)
{
    // The order matters: first() is reached only once the list is known not to be empty.
    return (font.styleStrategy() & QFont::NoFontMerging) && !font.families().isEmpty() &&
           !covers(font, text)(font.families().first());
}

} // namespace tarvex::platform::fonts

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

// Which families a widget asks for, and whether other faces may lend it the glyphs its face lacks.
//
// Every face Qt loads with font merging on starts a search through every installed font (fontconfig's
// FcFontSort), once per script the widget draws, as soon as the font names more than one family or a
// glyph is missing. A face that has every glyph a widget draws needs no such search: it is asked for
// alone, with merging off. Families that are not installed are left out, since looking up one that is
// missing starts that same search.
namespace tarvex::platform::fonts {

using FamilyTest = std::function<bool(const QString &family)>;

struct FontChoice
{
    QStringList families;
    bool merging = true;

    friend bool operator==(const FontChoice &, const FontChoice &) = default;
};

// The choice for a widget that asks for `requested`, in order of preference:
// - none of them installed: all of `requested`, merging on (the platform's matching picks a face, and
//   other faces lend what it lacks, so no text is drawn as boxes);
// - the first installed one `covers` what the widget draws: that family alone, merging off, unless the
//   widget shows text of the user's (`usertext`: an entry, a list of what the user typed), which may be
//   of any script;
// - otherwise: the installed ones, in order, merging on.
FontChoice choose(const QStringList &requested, const FamilyTest &installed, const FamilyTest &covers, bool usertext);

// `font` with the chosen families and, when merging is off, QFont::NoFontMerging.
QFont apply(QFont font, const FontChoice &choice);

// The face for a window's interface text: the first of `preferred` that is installed; else the first of
// `japanese()` (the installed families that write Japanese, listed only when needed) that is neither serif by its name
// nor a vertical variant ("@..."), families named for Japan first (a face of several CJK languages lists Japanese too,
// with the Chinese or Korean forms of the shared ideographs); else an empty string.
QString japaneseface(const QStringList &preferred, const FamilyTest &installed,
                     const std::function<QStringList()> &japanese);

// The installed families that write Japanese and Latin, as the font database lists them.
QStringList japanesefamilies();

// Whether the family is installed (QFontDatabase::hasFamily, which also knows aliases and localised names).
bool installed(const QString &family);

// Whether the family writes Japanese and Latin: it has every glyph of the interface's own texts.
bool writesJapanese(const QString &family);

// A test of whether a family, at the size and weight of `font`, has a glyph for every character of
// `text` (white space aside).
FamilyTest covers(const QFont &font, const QString &text);

// Whether `font` has merging off and its first family lacks a glyph of `text`: drawn in it, the text would
// show boxes.
bool lacksGlyphs(const QFont &font, const QString &text);

} // namespace tarvex::platform::fonts

#include "newgui/look.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QFontMetrics>

namespace tarvex::newgui::look {

namespace {
// The default font's families, left to the installed ones; merging off where the first installed family
// writes Japanese.
QFont defaultfont()
{
    const QFont font = QApplication::font();
    return platform::fonts::apply(font, platform::fonts::choose(font.families(), platform::fonts::installed,
                                                                platform::fonts::writesJapanese, false));
}
} // namespace

void usejapanesefallback()
{
    // Without this, glyphs missing from the requested family are left to the platform's choice, which may
    // pick a Chinese or Korean variant of the shared ideographs, or none at all.
    const QStringList fallback{japanesefallback};
    QFont::insertSubstitutions(labelfamily, fallback);
    QFont::insertSubstitutions(QApplication::font().family(), fallback);
    // Buttons and entries (the default font) show Japanese text at once: asking for the Japanese face first
    // spares the font-fallback search that an unmatched glyph starts, a third of the start-up's work.
    QFont font = QApplication::font();
    font.setFamilies(QStringList{japanesefallback} << font.family());
    QApplication::setFont(font);
}

QFont windowfont()
{
    return defaultfont();
}

QFont entryfont()
{
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferDefault); // set, so that the window's strategy is not inherited
    return font;
}

QFont labelfont(int pointsize, QFont::Weight weight)
{
    return QFont(labelfamily, pointsize, weight);
}

QFont labelfont(const QFont &font, const QString &text)
{
    return platform::fonts::apply(font, platform::fonts::choose(font.families(), platform::fonts::installed,
                                                                platform::fonts::covers(font, text), false));
}

QSize textblock(const QFont &font, int chars, int lines)
{
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(QLatin1Char('0')) * chars, metrics.lineSpacing() * lines};
}

QSize buttonsize(const QFont &font)
{
    return textblock(font, 42, 2) + QSize(2 * buttonpadx, 2 * buttonpady);
}

} // namespace tarvex::newgui::look

#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// The look shared by every widget of the dark front-end: colours, fonts and sizes counted in characters.
namespace tarvex::newgui::look {

// Background of the window, every panel, label and entry; resting background of buttons and check boxes.
inline const QString dark = QStringLiteral("#141414");
// Text of labels and entries.
inline const QString white = QStringLiteral("white");
// Family that every label asks for.
inline const QString labelfamily = QStringLiteral("Noto Sans");
// Installed family that carries the Japanese glyphs when the requested one lacks them.
inline const QString japanesefallback = QStringLiteral("Noto Sans CJK JP");

// Space added around the text of a button or check box, on each side.
inline constexpr int buttonpadx = 3;
inline constexpr int buttonpady = 2;

// Makes the label family and the default font fall back to the Japanese family; call once before any widget.
void usejapanesefallback();

// The font of the main window, which its buttons and check boxes inherit: the default font, asked for with
// font merging off where the Japanese family is installed (it has every glyph of their texts).
QFont windowfont();

// The font of an entry: the default font itself, merging on, as the user may type any script.
QFont entryfont();

// "Noto Sans" at the given point size and weight.
QFont labelfont(int pointsize, QFont::Weight weight = QFont::Normal);

// `font` for a label showing `text`: merging off where the label family has every glyph of the text.
QFont labelfont(const QFont &font, const QString &text);

// Width of `chars` characters ('0' as the unit) and height of `lines` lines of the font, without padding.
QSize textblock(const QFont &font, int chars, int lines);

// The size of every button and check box: 42 characters by 2 lines of the font, plus the padding.
QSize buttonsize(const QFont &font);

} // namespace tarvex::newgui::look

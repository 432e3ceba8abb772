#pragma once

#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// Small factories for the widgets every classic window is made of: grooved white groups, grooved title
// labels and buttons, sizes given in characters, and the one Japanese face all their text is drawn in.
namespace tarvex::classic::widgets {

// The face of the classic windows: on Windows its Japanese UI face ("Yu Gothic UI", "Meiryo UI",
// "MS UI Gothic"), on other systems an installed Japanese gothic face (Noto Sans CJK JP first); where none of
// these is installed, any installed Japanese face that is not a serif one. Chosen once. Its Latin letters
// are the face's own, as on a Japanese Windows, so no text asks other faces for glyphs.
QString facefamily();

// The size the classic windows draw their text at: 9 points, unless the main window's groups did not fit
// at that size and a smaller one was taken (shrinkface).
qreal facesize();
// The main window starts at the first size again.
void resetfacesize();
// The next smaller size, for groups that did not fit; false when the smallest size is reached.
bool shrinkface();
// Tests: a face and a first size of their own instead of the chosen ones (an empty family chooses again).
void useface(const QString &family, qreal pointsize);

// The face at its size, asked for alone with font merging off where it writes Japanese: every text of the
// classic windows' own is in it.
QFont defaultfont();
// The font a widget that shows what the user typed (the IP entry, the history) takes once it holds a glyph the
// face lacks: the same face and size, with such glyphs taken from other installed faces.
QFont entryfont();
// The font of a window's title label: the named family at 20 points, bold, falling back to an installed CJK
// face of the same style (gothic or mincho) where the named one does not exist.
QFont titlefont(const QString &family, bool mincho);

// The pixel width of `chars` characters of the widget's font (the width of "0", as character widths go).
int charwidth(const QWidget *widget, int chars);

// Sets the default font on a top-level window (fonts do not pass from a window to its child windows).
void usedefaultfont(QWidget *window);

// A group: a frame with a grooved border 2 pixels wide and a white background.
QFrame *groupframe(QWidget *parent, const QString &name);
// A grooved title label in the default font, `chars` characters wide when chars > 0.
QLabel *titlelabel(QWidget *parent, const QString &text, int chars = 0);
// A plain label in the default font.
QLabel *label(QWidget *parent, const QString &text);
// A grooved button `chars` characters wide (wider when its text needs it) that shows a hand-shaped pointer.
QPushButton *button(QWidget *parent, const QString &name, const QString &text, int chars);

} // namespace tarvex::classic::widgets

#pragma once

#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// Small factories for the widgets every classic window is made of: grooved white groups, grooved title
// labels and buttons, sizes given in characters, and fonts that fall back to an installed Japanese face.
namespace tarvex::classic::widgets {

// The default font of the classic windows: the platform's Japanese UI face, else an installed CJK face.
QFont defaultfont();
// The font of a widget that shows what the user typed (the IP entry, the history): the default font's face,
// with glyphs it lacks taken from other installed faces.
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
// A grooved title label, `chars` characters wide when chars > 0.
QLabel *titlelabel(QWidget *parent, const QString &text, int chars = 0);
// A grooved button `chars` characters wide (wider when its text needs it) that shows a hand-shaped pointer.
QPushButton *button(QWidget *parent, const QString &name, const QString &text, int chars);

} // namespace tarvex::classic::widgets

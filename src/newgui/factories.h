#pragma once

#include "newgui/AccentWidget.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>

// The widget factories of the dark front-end. Each widget is placed at its pixel position on its parent and
// raised, so a widget made later lies over the ones made before it.
namespace tarvex::newgui {

// A button of 42 by 2 characters of the default font with accent colour `bcolor` and dark colour `fcolor`;
// a press (click) runs `cmd` on the GUI thread.
AccentButton *create_button(QWidget *gui, const QString &text, int x, int y, const QString &bcolor,
                            const QString &fcolor, std::function<void()> cmd);

// The same look for a check box bound to `boolean`: it starts ticked when the value is true and writes every
// change back. The caller owns the value and keeps it alive as long as the check box.
AccentCheckBox *create_checkbox(QWidget *gui, const QString &text, int x, int y, const QString &bcolor,
                                const QString &fcolor, bool &boolean);

// A white label on the dark colour in its natural size.
QLabel *create_label(QWidget *gui, const QString &text, const QFont &font, int x, int y);

// A white label on the dark colour, `chars` characters by `lines` lines of its font, each line centred.
QLabel *create_blocklabel(QWidget *gui, const QString &text, const QFont &font, int chars, int lines, int x, int y);

// The title label: appname, 42 by 2 characters of "Noto Sans" 20 bold at (-210, -18), cut at the parent's edge.
QLabel *create_titlelabel(QWidget *gui);

// A single-line entry 24 characters wide with a groove border, white text on the dark colour.
QLineEdit *create_entry(QWidget *gui, int x, int y, const QString &text = {});

} // namespace tarvex::newgui

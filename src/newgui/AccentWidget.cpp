#include "newgui/AccentWidget.h"

#include <QPalette>

namespace tarvex::newgui {

void applyaccent(QPushButton *button, const QColor &background, const QColor &text)
{
    // No focus outline: the Windows style would draw a dotted frame around the focused button, which the
    // dark look has nowhere else.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: 0; padding: 0; outline: none; background-color: %1; color: %2; }")
            .arg(background.name(), text.name()));
}

void applyaccent(QCheckBox *checkbox, const QColor &background, const QColor &text)
{
    // A palette rather than a style sheet: a style sheet would repaint the indicator in the dark colour too.
    QPalette colours = checkbox->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        colours.setColor(role, background);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        colours.setColor(role, text);
    checkbox->setPalette(colours);
    checkbox->setAutoFillBackground(true);
}

} // namespace tarvex::newgui

#include "classic/widgets.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tarvex::classic::widgets {

namespace {
// Japanese faces in order of preference: the Windows UI faces first, then the CJK faces of Linux systems.
const QStringList gothic = {QStringLiteral("Yu Gothic UI"),     QStringLiteral("Meiryo UI"),
                            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP"),
                            QStringLiteral("IPAGothic"),        QStringLiteral("VL Gothic")};
const QStringList mincho = {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Source Han Serif JP"),
                            QStringLiteral("IPAMincho")};

// Space taken by a grooved border (2 pixels each side) and a pixel of padding each side.
constexpr int borderspace = 2 * (2 + 1);
constexpr int buttonpadding = 2 * (2 + 3);

const QString groovedlabel =
    QStringLiteral("QLabel { border: 2px groove #a0a0a0; background: white; padding: 0 1px; }");
const QString groovedbutton =
    QStringLiteral("QPushButton { border: 2px groove #a0a0a0; background: #f0f0f0; padding: 2px 3px; }"
                   "QPushButton:pressed { background: #d8d8d8; }"
                   "QPushButton:disabled { color: #a0a0a0; }");

// The installed ones of `families` at the point size; merging off where the first of them writes Japanese,
// unless the widget shows text of the user's.
QFont japanesefont(const QStringList &families, int pointsize, bool usertext)
{
    QFont font;
    font.setPointSize(pointsize);
    return platform::fonts::apply(
        font, platform::fonts::choose(families, platform::fonts::installed, platform::fonts::writesJapanese, usertext));
}

} // namespace

QFont defaultfont()
{
    return japanesefont(gothic, 9, false);
}

QFont entryfont()
{
    return japanesefont(gothic, 9, true);
}

QFont titlefont(const QString &family, bool isMincho)
{
    QFont font = japanesefont(QStringList{family} + (isMincho ? mincho : gothic), 20, false);
    font.setBold(true);
    return font;
}

int charwidth(const QWidget *widget, int chars)
{
    return chars * widget->fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

void usedefaultfont(QWidget *window)
{
    window->setFont(defaultfont());
}

QFrame *groupframe(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px groove #a0a0a0; background: white; }").arg(name));
    return frame;
}

QLabel *titlelabel(QWidget *parent, const QString &text, int chars)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(groovedlabel);
    label->setAlignment(Qt::AlignCenter);
    if (chars > 0)
        label->setFixedWidth(charwidth(label, chars) + borderspace);
    return label;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int chars)
{
    auto *pushbutton = new QPushButton(text, parent);
    pushbutton->setObjectName(name);
    pushbutton->setStyleSheet(groovedbutton);
    pushbutton->setCursor(Qt::PointingHandCursor);
    // A text longer than the width would be cut off: the button then grows to show it whole.
    const int textwidth = pushbutton->fontMetrics().horizontalAdvance(text);
    pushbutton->setFixedWidth(std::max(charwidth(pushbutton, chars), textwidth) + buttonpadding);
    return pushbutton;
}

} // namespace tarvex::classic::widgets

#include "classic/widgets.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tarvex::classic::widgets {

namespace {
// The Japanese UI faces of the platform, in order of preference.
#ifdef Q_OS_WIN
const QStringList uifaces = {QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"),
                             QStringLiteral("MS UI Gothic")};
#else
const QStringList uifaces = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP"),
                             QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic")};
#endif
// Stand-ins for a title's named family where it does not exist: installed faces of the same style.
const QStringList gothic = {QStringLiteral("Yu Gothic UI"),     QStringLiteral("Meiryo UI"),
                            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP"),
                            QStringLiteral("IPAGothic"),        QStringLiteral("VL Gothic")};
const QStringList mincho = {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Source Han Serif JP"),
                            QStringLiteral("IPAMincho")};

// Sizes of the face: the first, the step down and the smallest.
constexpr qreal firstsize = 9;
constexpr qreal sizestep = 0.5;
constexpr qreal smallestsize = 6;

// Space taken by a grooved border (2 pixels each side) and a pixel of padding each side.
constexpr int borderspace = 2 * (2 + 1);
constexpr int buttonpadding = 2 * (2 + 3);

const QString groovedlabel =
    QStringLiteral("QLabel { border: 2px groove #a0a0a0; background: white; padding: 0 1px; }");
const QString groovedbutton =
    QStringLiteral("QPushButton { border: 2px groove #a0a0a0; background: #f0f0f0; padding: 2px 3px; }"
                   "QPushButton:pressed { background: #d8d8d8; }"
                   "QPushButton:disabled { color: #a0a0a0; }");

// The face, its first size and its size now. Used on the GUI thread only.
struct Face
{
    QString family;
    qreal first = firstsize;
    qreal size = firstsize;
    bool chosen = false;
};

Face &face()
{
    static Face current;
    if (!current.chosen) {
        current.family =
            platform::fonts::japaneseface(uifaces, platform::fonts::installed, platform::fonts::japanesefamilies);
        current.chosen = true;
    }
    return current;
}

// The installed ones of `families` at the point size; merging off where the first of them writes Japanese,
// unless the widget shows text of the user's.
QFont japanesefont(const QStringList &families, qreal pointsize, bool usertext)
{
    QFont font;
    font.setPointSizeF(pointsize);
    return platform::fonts::apply(
        font, platform::fonts::choose(families, platform::fonts::installed, platform::fonts::writesJapanese, usertext));
}

// The face at its size; with no Japanese face installed at all, the gothic stand-ins with merging on.
QFont facefont(bool usertext)
{
    const QString family = facefamily();
    return japanesefont(family.isEmpty() ? gothic : QStringList{family}, facesize(), usertext);
}

} // namespace

QString facefamily()
{
    return face().family;
}

qreal facesize()
{
    return face().size;
}

void resetfacesize()
{
    face().size = face().first;
}

bool shrinkface()
{
    if (face().size - sizestep < smallestsize)
        return false;
    face().size -= sizestep;
    return true;
}

void useface(const QString &family, qreal pointsize)
{
    Face &current = face();
    current.family = family;
    current.chosen = !family.isEmpty();
    current.first = current.size = family.isEmpty() ? firstsize : pointsize;
}

QFont defaultfont()
{
    return facefont(false);
}

QFont entryfont()
{
    return facefont(true);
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
    // Under its style sheet a group would not take its window's font, and the widgets made in it would start
    // out in the toolkit's default font (a history panel lays out its empty text in it as it is made).
    frame->setFont(defaultfont());
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px groove #a0a0a0; background: white; }").arg(name));
    return frame;
}

QLabel *label(QWidget *parent, const QString &text)
{
    // Set on the label itself: a widget under a style sheet does not take its window's font.
    auto *plain = new QLabel(text, parent);
    plain->setFont(defaultfont());
    return plain;
}

QLabel *titlelabel(QWidget *parent, const QString &text, int chars)
{
    QLabel *title = label(parent, text);
    title->setStyleSheet(groovedlabel);
    title->setAlignment(Qt::AlignCenter);
    if (chars > 0)
        title->setFixedWidth(charwidth(title, chars) + borderspace);
    return title;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int chars)
{
    auto *pushbutton = new QPushButton(text, parent);
    pushbutton->setObjectName(name);
    pushbutton->setFont(defaultfont());
    pushbutton->setStyleSheet(groovedbutton);
    pushbutton->setCursor(Qt::PointingHandCursor);
    // A text longer than the width would be cut off: the button then grows to show it whole.
    const int textwidth = pushbutton->fontMetrics().horizontalAdvance(text);
    pushbutton->setFixedWidth(std::max(charwidth(pushbutton, chars), textwidth) + buttonpadding);
    return pushbutton;
}

} // namespace tarvex::classic::widgets

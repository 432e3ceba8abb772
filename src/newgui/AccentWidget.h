#pragma once

#include <QCheckBox>
#include <QColor>
#include <QEnterEvent>
#include <QPushButton>
#include <QString>

namespace tarvex::newgui {

// Paints a button flat (border 0) with `text` on `background`.
void applyaccent(QPushButton *button, const QColor &background, const QColor &text);
// Paints a check box's own area and text; its indicator keeps the toolkit's look.
void applyaccent(QCheckBox *checkbox, const QColor &background, const QColor &text);

// A button or check box of the dark front-end: accent text on the dark colour at rest; the colours swap
// while it is pressed and while the pointer is over it.
template <typename Base> class AccentWidget : public Base
{
public:
    AccentWidget(const QString &text, const QString &accent, const QString &dark, QWidget *parent)
        : Base(text, parent), m_accent(accent), m_dark(dark)
    {
        QObject::connect(this, &QAbstractButton::pressed, this, [this] { restyle(); });
        QObject::connect(this, &QAbstractButton::released, this, [this] { restyle(); });
        restyle();
    }

    bool hovered() const { return m_hovered; }
    QColor accent() const { return m_accent; }
    // The colours shown now: swapped while pressed or under the pointer.
    QColor background() const { return swapped() ? m_accent : m_dark; }
    QColor foreground() const { return swapped() ? m_dark : m_accent; }

protected:
    // The whole widget takes the press, also a check box beside its text.
    bool hitButton(const QPoint &pos) const override { return Base::rect().contains(pos); }

    void enterEvent(QEnterEvent *event) override
    {
        m_hovered = true;
        restyle();
        Base::enterEvent(event);
    }

    void leaveEvent(QEvent *event) override
    {
        m_hovered = false;
        restyle();
        Base::leaveEvent(event);
    }

private:
    bool swapped() const { return m_hovered || Base::isDown(); }
    void restyle() { applyaccent(this, background(), foreground()); }

    QColor m_accent;
    QColor m_dark;
    bool m_hovered = false;
};

using AccentButton = AccentWidget<QPushButton>;
using AccentCheckBox = AccentWidget<QCheckBox>;

} // namespace tarvex::newgui

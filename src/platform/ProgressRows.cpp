/*
 * Keeps a set of progress rows in step with the commands a caller reports. setrow() looks the key
 * up in m_rows, lets addrow() build the widgets when the key is new, and fills in text and bar
 * either way; removerow() takes the row out of both the map and the box layout. Map and layout
 * must hold the same number of rows, because a new row is placed by that number. The code works on
 * widgets throughout, so it belongs on the GUI thread.
 */
#include "platform/ProgressRows.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tarvex::platform {

ProgressRows::ProgressRows(QWidget *parent, Shape shape, QString stoptext, std::function<void()> changed)
    : QWidget(parent), m_shape(shape), m_stoptext(std::move(stoptext)), m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("progressrows"));
    auto *layout = new QBoxLayout(shape == Shape::OneLine ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(shape == Shape::OneLine ? 12 : 4);
    layout->addStretch(); // one line: the rows keep to the left, each as wide as it needs
}

ProgressRows::Row ProgressRows::addrow(std::function<void()> stop)
{
    Row row;
    row.widget = new QWidget(this);
    row.widget->setObjectName(QStringLiteral("progressrow"));
    row.text = new QLabel(row.widget);
    row.text->setObjectName(QStringLiteral("progresstext"));
    row.bar = new QProgressBar(row.widget);
    row.bar->setObjectName(QStringLiteral("progressbar"));
    row.bar->setRange(0, 100);
    row.bar->setTextVisible(false);
    auto *button = new QPushButton(m_stoptext, row.widget);
    button->setObjectName(QStringLiteral("stopbutton"));
    button->setCursor(Qt::PointingHandCursor);
    // The button is also the context of the connection, so the stop action goes when the button
    // does.
    QObject::connect(button, &QPushButton::clicked, button, std::move(stop));
    auto *grid = new QGridLayout(row.widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->addWidget(row.text, 0, 0);
    if (m_shape == Shape::OneLine) {
        // Short: the text tells how far it is; the button as wide as its word.
        row.bar->setFixedSize(0, 0);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(m_stoptext) + 16);
        grid->addWidget(button, 0, 1);
    } else {
        row.bar->setFixedHeight(8);
        grid->addWidget(button, 0, 1);
        grid->addWidget(row.bar, 1, 0, 1, 2);
    }
    if (m_shape == Shape::TwoLines)
        grid->setColumnStretch(0, 1);
    // The map does not hold the new row yet, so its size is the index of the closing stretch: with
    // two rows present, the third goes in at 2, ahead of the stretch.
    static_cast<QBoxLayout *>(layout())->insertWidget(int(m_rows.size()), row.widget);
    return row;
}

void ProgressRows::setrow(const void *key, const QString &text, int percent, std::function<void()> stop)
{
    auto found = m_rows.find(key);
    const bool added = found == m_rows.end();
    // `stop` is moved from only when the key is new; a later call leaves the button's action as it
    // was.
    const Row &row = added ? m_rows.emplace(key, addrow(std::move(stop))).first->second : found->second;
    row.text->setText(text);
    row.bar->setVisible(percent >= 0 && m_shape == Shape::TwoLines);
    // QProgressBar ignores a value below its range, so without the raise to 0 a -1 would leave the
    // previous percentage standing.
    row.bar->setValue(std::max(percent, 0));
    if (added && m_changed)
        m_changed();
}

void ProgressRows::removerow(const void *key)
{
    const auto found = m_rows.find(key);
    if (found == m_rows.end())
        return;
    QWidget *widget = found->second.widget;
    // Erased before the callback runs, so rows() gives the new count there.
    m_rows.erase(found);
    // Its stop button may be the one whose press got here: hidden now, freed once the press has been handled.
    widget->hide();
    // Not left to the deferred deletion: the next addrow() counts on the layout having no leftover
    // row.
    layout()->removeWidget(widget);
    widget->deleteLater();
    if (m_changed)
        m_changed();
}

} // namespace tarvex::platform

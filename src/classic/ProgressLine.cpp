#include "classic/ProgressLine.h"

#include "operations/texts.h"
#include "platform/ProgressRows.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::classic {

ProgressLine::ProgressLine(QLabel *status) : QWidget(status->parentWidget()), m_status(status)
{
    setObjectName(QStringLiteral("progressline"));
    setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #a0a0a0; background: #f0f0f0; padding: 0 6px; }"
                                 "QPushButton:pressed { background: #d8d8d8; }"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rows = new platform::ProgressRows(this, platform::ProgressRows::Shape::OneLine, operations::texts::stop,
                                        [this] {
                                            place();
                                            setVisible(m_rows->rows() > 0);
                                        });
    layout->addWidget(m_rows);
    hide();
    status->installEventFilter(this);
    operations::setprogressview(this);
}

ProgressLine::~ProgressLine()
{
    operations::setprogressview(nullptr);
}

void ProgressLine::place()
{
    // After the status text, as high as the status line, as wide as its rows up to the history group.
    const int x = m_status->geometry().right() + 1 + gap;
    setGeometry(x, m_status->y(), std::clamp(sizeHint().width(), 0, std::max(0, right - x)), m_status->height());
    raise();
}

void ProgressLine::showprogress(const operations::Progress &progress)
{
    m_rows->setrow(progress.transfer.get(), progress.text, progress.percent,
                   [transfer = progress.transfer] { operations::askstop(transfer); });
    // Its text may have grown: placed again once the rows' layouts have taken the new text.
    QMetaObject::invokeMethod(this, [this] { place(); }, Qt::QueuedConnection);
}

void ProgressLine::endprogress(const operations::Transfer *transfer)
{
    m_rows->removerow(transfer);
}

bool ProgressLine::eventFilter(QObject *watched, QEvent *event)
{
    // The status line's width follows its text: this follows it.
    if (watched == m_status && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvex::classic

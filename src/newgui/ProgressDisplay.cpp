/*
 * Shows running transfers in a strip over the main window. It registers itself as the operations'
 * progress view; showprogress then sets a transfer's row and endprogress removes it, and the
 * strip's visibility follows the number of rows. An event filter on the window keeps the strip
 * above panels opened later.
 */
#include "newgui/ProgressDisplay.h"

#include "newgui/look.h"
#include "operations/texts.h"
#include "platform/ProgressRows.h"

#include <QEvent>
#include <QVBoxLayout>

namespace tarvex::newgui {

namespace {
const QString accent = QStringLiteral("#46ff00");
const QString stopaccent = QStringLiteral("#ff009b");
} // namespace

ProgressDisplay::ProgressDisplay(QWidget *window) : QFrame(window)
{
    setObjectName(QStringLiteral("progressdisplay"));
    // The strip ends at 362 + 54 = 416, just above the app list's refresh button at y = 419.
    setGeometry(place);
    // QLabel is itself a QFrame, so without the object name in the first selector the labels would
    // get the top border too.
    setStyleSheet(QStringLiteral("QFrame#progressdisplay { background: %1; border-top: 1px solid %2; }"
                                 "QLabel { color: %3; background: %1; }"
                                 "QPushButton { color: %4; background: %1; border: 1px solid %4; padding: 2px 12px; }"
                                 "QPushButton:hover, QPushButton:pressed { color: %1; background: %4; }"
                                 "QProgressBar { border: 1px solid %2; background: %1; }"
                                 "QProgressBar::chunk { background: %2; }")
                      .arg(look::dark, accent, look::white, stopaccent));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    // The callback reads m_rows, which is assigned only when this constructor call has returned,
    // so it must not run earlier.
    m_rows = new platform::ProgressRows(this, platform::ProgressRows::Shape::TwoLines, operations::texts::stop,
                                        [this] { setVisible(m_rows->rows() > 0); });
    layout->addWidget(m_rows);
    hide();
    window->installEventFilter(this);
    operations::setprogressview(this);
}

ProgressDisplay::~ProgressDisplay()
{
    // Ends the registration made in the constructor, so that operations keeps no pointer to a
    // destroyed view.
    operations::setprogressview(nullptr);
}

void ProgressDisplay::showprogress(const operations::Progress &progress)
{
    // The raw pointer identifies the row, as in endprogress; the stop action holds its own copy of
    // the transfer handle.
    m_rows->setrow(progress.transfer.get(), progress.text, progress.percent,
                   [transfer = progress.transfer] { operations::askstop(transfer); });
    raise();
}

void ProgressDisplay::endprogress(const operations::Transfer *transfer)
{
    m_rows->removerow(transfer);
}

// ChildAdded arrives while the child is still being constructed, before a Panel calls its own
// raise(); raising at once would be undone by that, so the call is queued.
bool ProgressDisplay::eventFilter(QObject *watched, QEvent *event)
{
    // A panel opened meanwhile lies on top of the window's other children once it is built: this goes over it then.
    if (event->type() == QEvent::ChildAdded && watched == parent())
        QMetaObject::invokeMethod(this, [this] { raise(); }, Qt::QueuedConnection);
    return QFrame::eventFilter(watched, event);
}

} // namespace tarvex::newgui

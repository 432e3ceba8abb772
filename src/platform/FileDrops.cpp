/*
 * Answers drags at the platform window, ahead of the widgets inside it. A URL drag is consumed
 * whether welcomed or refused; other events pass on untouched. Enter, move and drop run the same
 * check, so the answer can change mid-drag.
 */
#include "platform/FileDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <QWindow>

namespace tarvex::platform {

FileDrops::FileDrops(QWidget *window, Welcome welcome, Dropped dropped)
    : QObject(window), m_welcome(std::move(welcome)), m_dropped(std::move(dropped))
{
    Q_ASSERT(window->isWindow() && window->windowHandle());
    window->setAcceptDrops(true);
    // On the platform window, before any widget of it: an entry would take a file's address as text.
    window->windowHandle()->installEventFilter(this);
}

bool FileDrops::eventFilter(QObject *, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasUrls())
        return false;
    // A source that offers no copy is refused without asking m_welcome.
    const bool welcome = (drop->possibleActions() & Qt::CopyAction) && m_welcome();
    if (welcome) {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
    } else {
        drop->ignore();
    }
    if (type == QEvent::Drop) {
        // The URLs are copied now, as the mime data may be gone when the queued call runs.
        QMetaObject::invokeMethod(
            this, [this, urls = drop->mimeData()->urls()] { m_dropped(urls); }, Qt::QueuedConnection);
    }
    return true;
}

} // namespace tarvex::platform

#include "platform/InputGuard.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>

namespace tarvex::platform::InputGuard {
namespace {

std::atomic<int> raises{0};

bool isinput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Filters the application's events; the windows' own QWindow objects pass (they hand the event on to the
// widget under the pointer, which is where it is judged).
class Filter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (raises.load() == 0 || !isinput(event->type()))
            return false;
        if (watched->isWidgetType())
            return !ownedByBox(watched); // what the guarded operation itself shows
        // Shortcuts are sent to the action that owns them.
        return event->type() == QEvent::Shortcut;
    }
};

void installonce()
{
    static QPointer<Filter> filter;
    if (filter)
        return;
    filter = new Filter(QCoreApplication::instance()); // goes with the application
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace

void raise()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    installonce();
    ++raises;
}

void lower()
{
    Q_ASSERT(raises.load() > 0);
    --raises;
}

bool raised()
{
    return raises.load() > 0;
}

} // namespace tarvex::platform::InputGuard

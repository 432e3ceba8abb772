#include "platform/WindowIcon.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <QWidget>

namespace tarvex::platform {

namespace {
void seticon(const QString &path)
{
    const QIcon icon(path);
    if (!icon.availableSizes().isEmpty())
        QApplication::setWindowIcon(icon);
}

// Watches every object until a window paints; the icon is then read from the event loop, after that paint
// has been shown. Goes with its work.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(const QString &path) : QObject(qApp), m_path(path) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                seticon(m_path);
                deleteLater();
            });
        }
        return false;
    }

private:
    QString m_path;
};
} // namespace

void seticonafterfirstframe(const QString &path)
{
    new FirstFrame(path);
}

} // namespace tarvex::platform

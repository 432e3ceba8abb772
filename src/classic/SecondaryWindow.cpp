#include "classic/SecondaryWindow.h"

#include "classic/MainWindow.h"
#include "classic/widgets.h"
#include "platform/Dialogs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>

namespace tarvex::classic {

SecondaryWindow::SecondaryWindow(const QString &name, const QString &title, QSize size,
                                 std::function<void()> closerequest)
    : QWidget(MainWindow::current(), Qt::Window), m_closerequest(std::move(closerequest))
{
    setObjectName(name);
    setWindowTitle(title);
    widgets::usedefaultfont(this);
    setFixedSize(size);
}

void SecondaryWindow::destroywindow()
{
    hide();
    deleteLater();
}

QWidget *SecondaryWindow::pressbutton(const QString &name, const QString &text, std::function<void()> action, int chars)
{
    QPushButton *button = widgets::button(this, name, text, chars);
    // QPushButton::pressed follows the left mouse button only.
    connect(button, &QPushButton::pressed, this,
            [this, button = QPointer<QPushButton>(button), action = std::move(action)] {
                // The action's boxes, and those of the workers it starts, are centred over this window.
                const platform::Dialogs::AskingWindow asking(this);
                action();
                // A box opened by the action took the release of the mouse button: let the button rise again.
                if (button && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
                    button->setDown(false);
            });
    return button;
}

void SecondaryWindow::closeEvent(QCloseEvent *event)
{
    // The close function decides; it destroys the window itself when it agrees.
    event->ignore();
    const platform::Dialogs::AskingWindow asking(this);
    m_closerequest();
}

} // namespace tarvex::classic

#include "classic/MainWindow.h"

#include "classic/classic.h"
#include "classic/widgets.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>

namespace tarvex::classic {

namespace {
QPointer<MainWindow> open;
} // namespace

MainWindow::MainWindow()
{
    setObjectName(QStringLiteral("classicmain"));
    widgets::resetfacesize();
    widgets::usedefaultfont(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window cannot be resized: its size is that of the menu bar and the fixed area below it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_menubar = new QMenuBar(this);
    m_menubar->setObjectName(QStringLiteral("menubar"));
    layout->setMenuBar(m_menubar);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(width, height);
    layout->addWidget(m_client);
    open = this;
}

MainWindow::~MainWindow() = default;

MainWindow *MainWindow::current()
{
    return open.data();
}

void MainWindow::hideall()
{
    m_exiting = true;
    for (QWidget *child : findChildren<QWidget *>())
        if (child->isWindow())
            child->hide();
    hide();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    // The close request runs the exit sequence, which hides the window itself on Yes.
    event->ignore();
    closegui();
}

} // namespace tarvex::classic

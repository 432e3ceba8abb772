#include "newgui/MainWindow.h"

#include "newgui/look.h"
#include "newgui/newgui.h"

#include <QCloseEvent>
#include <QPalette>

namespace tarvex::newgui {

MainWindow::MainWindow()
{
    setObjectName(QStringLiteral("maingui"));
    setFixedSize(300, 500);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(look::dark));
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(look::windowfont()); // its buttons and check boxes inherit it
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The first request runs the exit, which hides the window once it has ended (it may first wait for "adb
    // disconnect"); requests meanwhile, and the one that ending the loop may send, change nothing.
    if (!m_closed) {
        m_closed = true;
        closegui();
    }
    event->setAccepted(isHidden());
}

} // namespace tarvex::newgui

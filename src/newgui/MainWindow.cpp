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
    // Ending the loop may send the window a second close request; the exit runs once.
    if (!m_closed) {
        m_closed = true;
        closegui();
    }
    event->accept();
}

} // namespace tarvex::newgui

#pragma once

#include <QWidget>

namespace tarvex::newgui {

// The dark main window, 300 by 500 pixels and not resizable. Its close request runs the exit sequence
// (closegui) once; the window closes when the exit has ended.
class MainWindow : public QWidget
{
public:
    MainWindow();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closed = false;
};

} // namespace tarvex::newgui

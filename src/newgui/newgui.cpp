#include "newgui/newgui.h"

#include "myvariable/myvariable.h"

#include <QApplication>
#include <QCloseEvent>

namespace tarvex::newgui {

namespace {
class MainWindow : public QWidget
{
protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        QApplication::quit();
    }
};
} // namespace

std::unique_ptr<QWidget> startup()
{
    auto window = std::make_unique<MainWindow>();
    window->setObjectName(QStringLiteral("maingui"));
    window->setFixedSize(300, 500);
    window->setWindowTitle(myvariable::appname + QStringLiteral(" | v") + myvariable::appversiontext());
    window->show();
    return window;
}

} // namespace tarvex::newgui

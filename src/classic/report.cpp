#include "classic/report.h"

#include "classic/HistoryPanel.h"
#include "classic/MainWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <functional>

namespace tarvex::classic {

namespace {

bool onguithread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs the change on the main window: at once on the GUI thread, else queued to it without waiting. The
// queued call goes to the application object, which outlives every worker, and looks the window up only on
// the GUI thread, so a change that arrives after the window was destroyed is dropped.
void onwindow(std::function<void(MainWindow &)> change)
{
    if (onguithread()) {
        if (MainWindow *window = MainWindow::current())
            change(*window);
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [change = std::move(change)] {
            if (MainWindow *window = MainWindow::current())
                change(*window);
        },
        Qt::QueuedConnection);
}

} // namespace

void changestatus(const QString &text)
{
    onwindow([text](MainWindow &window) {
        if (!window.status_label)
            return;
        window.status_label->setText(text);
        window.status_label->adjustSize(); // its width follows its text
    });
}

void addlog(const QString &text)
{
    onwindow([text](MainWindow &window) {
        if (window.logs_text) // before the panel is built an entry has nowhere to go
            window.logs_text->appendentry(text);
    });
}

void setbuttonsenabled(const QList<Button> &buttons, bool enabled)
{
    onwindow([buttons, enabled](MainWindow &window) {
        for (Button button : buttons)
            window.buttons.at(button)->setEnabled(enabled);
    });
}

bool buttonenabled(Button button)
{
    Q_ASSERT(onguithread());
    MainWindow *window = MainWindow::current();
    return window && window->buttons.at(button)->isEnabled();
}

void setaddressreadonly(bool readonly)
{
    onwindow([readonly](MainWindow &window) { window.address_text->setReadOnly(readonly); });
}

void setaddress(const QString &text)
{
    onwindow([text](MainWindow &window) { window.address_text->setText(text); });
}

QString historytext()
{
    Q_ASSERT(onguithread());
    MainWindow *window = MainWindow::current();
    return window && window->logs_text ? window->logs_text->wholetext() : QString();
}

} // namespace tarvex::classic

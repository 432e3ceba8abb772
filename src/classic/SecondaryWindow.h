#pragma once

#include <QWidget>

#include <functional>

namespace tarvex::classic {

// A window opened from the classic main window: a child of it (destroyed with it, carrying its icon), of
// fixed size, placed by the window system; its close request runs the window's close function.
class SecondaryWindow : public QWidget
{
public:
    SecondaryWindow(const QString &name, const QString &title, QSize size, std::function<void()> closerequest);

    // Hides the window at once and frees it when control is back in the event loop, so a close function can
    // run from the window's own events.
    void destroywindow();

    // A button of these windows: grooved, `chars` characters wide (wider when its text needs it), acting on the
    // press of the left mouse button.
    QWidget *pressbutton(const QString &name, const QString &text, std::function<void()> action, int chars = 20);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<void()> m_closerequest;
};

} // namespace tarvex::classic

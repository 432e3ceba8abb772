#pragma once

#include "classic/buttons.h"

#include <QWidget>

#include <map>

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace tarvex::classic {

class HistoryPanel;

// The classic main window: a menu bar over a 720x420 area that holds the groups, the status line and the
// version label. The operations reach it through MainWindow::current(), on the GUI thread only.
class MainWindow : public QWidget
{
public:
    static constexpr int width = 720;
    static constexpr int height = 420;

    MainWindow();
    ~MainWindow() override;

    // The window that is open, or nullptr once it has been destroyed.
    static MainWindow *current();

    // The 720x420 area below the menu bar.
    QWidget *client() const { return m_client; }
    QMenuBar *menubar() const { return m_menubar; }

    // The widgets the operations act on; set while the window is built.
    QLabel *status_label = nullptr;
    HistoryPanel *logs_text = nullptr;
    QLineEdit *address_text = nullptr;
    std::map<Button, QPushButton *> buttons;

    // Exit: hides this window and every secondary window without their close questions.
    void hideall();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_client = nullptr;
    QMenuBar *m_menubar = nullptr;
    bool m_exiting = false;
};

} // namespace tarvex::classic

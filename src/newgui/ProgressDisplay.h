#pragma once

#include "operations/transfer.h"

#include <QFrame>
#include <QRect>

namespace tarvex::platform {
class ProgressRows;
}

namespace tarvex::newgui {

// The progress of a long command and its stop, over the bottom of the main window: on top of any panel (one opened
// meanwhile included), below every button a user can press while a transfer runs (the rows of the main window and
// of the panels end higher up; the about panel's and the device list's lowest buttons start lower down). Shown while
// a transfer has a row.
class ProgressDisplay : public QFrame, public operations::ProgressView
{
public:
    static constexpr QRect place{0, 362, 300, 54};

    // Made on the main window; it becomes the operations' display until it goes.
    explicit ProgressDisplay(QWidget *window);
    ~ProgressDisplay() override;

    void showprogress(const operations::Progress &progress) override;
    void endprogress(const operations::Transfer *transfer) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::ProgressRows *m_rows;
};

} // namespace tarvex::newgui

#pragma once

#include "operations/transfer.h"

#include <QWidget>

class QLabel;

namespace tarvex::platform {
class ProgressRows;
}

namespace tarvex::classic {

// The progress of the long commands and their stops, in the status line: beside its text, which stays as it is, as
// wide as its rows and never over the history group (which reaches down beside the status line). Install and send-a-file may run at once: one row each. Shown while a transfer has a row.
class ProgressLine : public QWidget, public operations::ProgressView
{
public:
    static constexpr int gap = 10;   // after the status text
    static constexpr int right = 430; // the history group starts at 435 and reaches below the status line

    // Made on the window's area beside its status line; it becomes the operations' display until it goes.
    explicit ProgressLine(QLabel *status);
    ~ProgressLine() override;

    void showprogress(const operations::Progress &progress) override;
    void endprogress(const operations::Transfer *transfer) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QLabel *m_status;
    platform::ProgressRows *m_rows;
};

} // namespace tarvex::classic

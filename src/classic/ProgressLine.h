#pragma once

#include "operations/transfer.h"

#include <QWidget>

class QLabel;

namespace tarvex::platform {
class ProgressRows;
}

namespace tarvex::classic {

// The progress of the long commands and their stops, in the status line: beside its text, which stays as it is, and
// before the version label. Install and send-a-file may run at once: one row each. Shown while a transfer has a row.
class ProgressLine : public QWidget, public operations::ProgressView
{
public:
    static constexpr int gap = 10;  // after the status text
    static constexpr int right = 684; // the version label starts at 690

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

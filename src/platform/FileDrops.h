#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class QWidget;

namespace tarvex::platform {

// Takes the files that other programs drag onto a top-level window, wherever the pointer is over it (its
// panels and entries included): a drag that carries addresses shows the copy cursor while `welcome` says so,
// else the "no drop" one, and its drop is handed to `dropped` from the event loop (so the dragging program is
// answered at once, before any box shows). A drop that arrives while `welcome` says no is handed on too, so the
// front-end can say why it refuses. Drags of plain text go to the widgets as before.
class FileDrops : public QObject
{
public:
    using Welcome = std::function<bool()>;
    using Dropped = std::function<void(const QList<QUrl> &urls)>;

    // Watches `window`, which must have been shown (it has its platform window); goes with it.
    FileDrops(QWidget *window, Welcome welcome, Dropped dropped);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Welcome m_welcome;
    Dropped m_dropped;
};

} // namespace tarvex::platform

#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

class QWidget;

namespace tarvex::platform {

class Dialogs;

// While a box is open the toolkit drops a close request for any other window of ours (the window manager's
// close button, WM_DELETE_WINDOW on X11, WM_CLOSE on Windows). This filter sees such a request first and
// hands it to Dialogs::closeRequested, which keeps it or ends the program as the front-end chose.
class BlockedCloseFilter : public QAbstractNativeEventFilter
{
public:
    explicit BlockedCloseFilter(Dialogs &dialogs);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The close request for this top-level window: true when it was blocked and has been handed on.
    bool closeBlocked(QWidget *window);

private:
    bool closeRequestFor(const QByteArray &eventType, void *message, quintptr *windowId);

    Dialogs &m_dialogs;
    std::uint32_t m_protocolsAtom = 0;
    std::uint32_t m_deleteWindowAtom = 0;
};

} // namespace tarvex::platform

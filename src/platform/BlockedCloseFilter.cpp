#include "platform/BlockedCloseFilter.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#if defined(TARVEX_HAVE_XCB) && QT_CONFIG(xcb)
#define TARVEX_READS_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif
#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace tarvex::platform {

#if defined(TARVEX_READS_XCB)
namespace {
xcb_atom_t internatom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
} // namespace
#endif

BlockedCloseFilter::BlockedCloseFilter(Dialogs &dialogs) : m_dialogs(dialogs)
{
#if defined(TARVEX_READS_XCB)
    // Some platforms other than xcb (offscreen) offer the interface with no connection.
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr) {
        m_protocolsAtom = internatom(connection, "WM_PROTOCOLS");
        m_deleteWindowAtom = internatom(connection, "WM_DELETE_WINDOW");
    }
#endif
}

bool BlockedCloseFilter::closeRequestFor(const QByteArray &eventType, void *message, quintptr *windowId)
{
#if defined(TARVEX_READS_XCB)
    if (m_deleteWindowAtom != XCB_ATOM_NONE && eventType == "xcb_generic_event_t") {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *client = static_cast<const xcb_client_message_event_t *>(message);
        if (client->format != 32 || client->type != m_protocolsAtom || client->data.data32[0] != m_deleteWindowAtom)
            return false;
        *windowId = client->window;
        return true;
    }
#endif
#if defined(Q_OS_WIN)
    if (eventType == "windows_generic_MSG") {
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_CLOSE)
            return false;
        *windowId = reinterpret_cast<quintptr>(msg->hwnd);
        return true;
    }
#endif
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(windowId)
    return false;
}

bool BlockedCloseFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result)
    quintptr id = 0;
    if (!closeRequestFor(eventType, message, &id))
        return false;
    QWidget *window = QWidget::find(WId(id));
    return window && closeBlocked(window->window());
}

bool BlockedCloseFilter::closeBlocked(QWidget *window)
{
    QWidget *box = QApplication::activeModalWidget();
    if (!box || box == window || m_dialogs.openBoxes() == 0)
        return false; // not blocked: the toolkit delivers it as usual
    m_dialogs.closeRequested(window, [window = QPointer<QWidget>(window)] {
        if (window)
            window->close();
    });
    return true;
}

} // namespace tarvex::platform

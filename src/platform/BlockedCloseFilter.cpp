#include "platform/BlockedCloseFilter.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#if defined(TARVEX_HAVE_XCB) && QT_CONFIG(xcb)
#define TARVEX_READS_XCB
#include <xcb/xcb.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#endif
#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace tarvex::platform {

#if defined(TARVEX_READS_XCB)
namespace {
// libxcb is taken from the process (Qt's xcb plugin has loaded it) rather than linked: a library named by the
// program comes early in the order every symbol of every library is looked up in at start-up, and costs each
// of those lookups a little.
xcb_atom_t internatom(xcb_connection_t *connection, const char *name)
{
    using Intern = xcb_intern_atom_cookie_t (*)(xcb_connection_t *, uint8_t, uint16_t, const char *);
    using Reply = xcb_intern_atom_reply_t *(*)(xcb_connection_t *, xcb_intern_atom_cookie_t, xcb_generic_error_t **);
    const auto intern = reinterpret_cast<Intern>(dlsym(RTLD_DEFAULT, "xcb_intern_atom"));
    const auto reply_of = reinterpret_cast<Reply>(dlsym(RTLD_DEFAULT, "xcb_intern_atom_reply"));
    if (!intern || !reply_of)
        return XCB_ATOM_NONE;
    xcb_intern_atom_reply_t *reply = reply_of(connection, intern(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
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

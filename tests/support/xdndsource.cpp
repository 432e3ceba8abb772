// A drag source of its own X11 client, speaking the XDND protocol (version 5) to a target window as a file
// manager does: it offers "text/uri-list" for copying, moves the pointer to one point of the target, and either
// leaves again (--hover) or drops and hands the addresses over through the XdndSelection.
//
//   xdndsource [--hover | --force] WINDOW X Y URI...
//
// WINDOW is the target's window id, X Y the pointer's point on the screen. It prints one line per answer of the
// target: "status accepted ACTION" or "status refused", then, after a drop, "finished accepted ACTION" or
// "finished refused". Without --force a refused drag is left (XdndLeave), as a source must; --force drops anyway
// (a target whose state changed during the drag). Exit status 0 when the target answered every message, 1 when it
// did not within 10 seconds, 2 on a wrong command line.
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

xcb_connection_t *connection = nullptr;
xcb_window_t source = 0;
xcb_window_t target = 0;

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

std::string atomname(xcb_atom_t value)
{
    xcb_get_atom_name_reply_t *reply =
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, value), nullptr);
    std::string name = reply ? std::string(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply)) : "";
    std::free(reply);
    return name.empty() ? "none" : name;
}

void send(const char *type, uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = atom(type);
    message.data.data32[0] = source;
    message.data.data32[1] = l1;
    message.data.data32[2] = l2;
    message.data.data32[3] = l3;
    message.data.data32[4] = l4;
    xcb_send_event(connection, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

// The next event, or null when none came within the time left.
xcb_generic_event_t *nextevent(std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return event;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return nullptr;
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left.count()));
    }
}

// Hands the addresses to the target when it asks for them; anything else it asks for is refused.
void answerrequest(const xcb_selection_request_event_t &request, const std::string &uris)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = XCB_ATOM_NONE;
    const xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    if (request.target == atom("text/uri-list")) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                            uris.size(), uris.data());
        notify.property = property;
    } else if (request.target == atom("TARGETS")) {
        const xcb_atom_t targets[] = {atom("TARGETS"), atom("text/uri-list")};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 2,
                            targets);
        notify.property = property;
    }
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
    xcb_flush(connection);
}

// Waits for the target's client message of that type, answering its requests for the data meanwhile.
bool await(const char *type, const std::string &uris, uint32_t data[5])
{
    const xcb_atom_t wanted = atom(type);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (xcb_generic_event_t *event = nextevent(deadline)) {
        const uint8_t kind = event->response_type & 0x7f;
        bool found = false;
        if (kind == XCB_SELECTION_REQUEST) {
            answerrequest(*reinterpret_cast<xcb_selection_request_event_t *>(event), uris);
        } else if (kind == XCB_CLIENT_MESSAGE) {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->type == wanted && message->data.data32[0] == target) {
                std::memcpy(data, message->data.data32, 5 * sizeof(uint32_t));
                found = true;
            }
        }
        std::free(event);
        if (found)
            return true;
    }
    std::printf("no %s from the target\n", type);
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    int first = 1;
    const std::string mode = argc > 1 && argv[1][0] == '-' ? argv[first++] : "";
    if (argc - first < 4 || (!mode.empty() && mode != "--hover" && mode != "--force")) {
        std::fprintf(stderr, "usage: xdndsource [--hover | --force] WINDOW X Y URI...\n");
        return 2;
    }
    target = static_cast<xcb_window_t>(std::strtoul(argv[first], nullptr, 0));
    const uint32_t x = std::strtoul(argv[first + 1], nullptr, 10), y = std::strtoul(argv[first + 2], nullptr, 10);
    std::string uris;
    for (int i = first + 3; i < argc; ++i)
        uris += std::string(argv[i]) + "\r\n";

    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 2;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    source = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, source, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(connection, source, atom("XdndSelection"), XCB_CURRENT_TIME);

    uint32_t answer[5] = {};
    send("XdndEnter", 5u << 24, atom("text/uri-list"), XCB_ATOM_NONE, XCB_ATOM_NONE);
    send("XdndPosition", 0, (x << 16) | (y & 0xffff), XCB_CURRENT_TIME, atom("XdndActionCopy"));
    if (!await("XdndStatus", uris, answer))
        return 1;
    const bool accepted = answer[1] & 1;
    if (accepted)
        std::printf("status accepted %s\n", atomname(answer[4]).c_str());
    else
        std::printf("status refused\n");
    if (mode == "--hover" || (!accepted && mode != "--force")) {
        send("XdndLeave", 0, 0, 0, 0);
        xcb_disconnect(connection);
        return 0;
    }
    send("XdndDrop", 0, XCB_CURRENT_TIME, 0, 0);
    if (!await("XdndFinished", uris, answer))
        return 1;
    if (answer[1] & 1)
        std::printf("finished accepted %s\n", atomname(answer[2]).c_str());
    else
        std::printf("finished refused\n");
    xcb_disconnect(connection);
    return 0;
}

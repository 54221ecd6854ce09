// Records the requests to change a window's state (_NET_WM_STATE messages
// to the root window) as a window manager receives them, one line each:
// "<remove|add|toggle> <state> <state or -> source <n>", where source 2 is a
// pager's request, as the program sends its own, and 1 or 0 an
// application's; and every size a top-level window takes, as
// "size <window id> <width>x<height>" (with no manager, the program's window
// is one). Runs until it is ended; each line is written at once.
// Usage: state_requests   (on the display named by DISPLAY)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

std::string nameOf(xcb_connection_t* connection, xcb_atom_t atom) {
    if (atom == XCB_ATOM_NONE) {
        return "-";
    }
    xcb_get_atom_name_reply_t* reply =
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr);
    if (reply == nullptr) {
        return "?";
    }
    std::string name(xcb_get_atom_name_name(reply),
                     static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
    std::free(reply);
    return name;
}

} // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "state_requests: cannot open the display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Beside the manager, which alone may redirect: the messages are sent to
    // both kinds of listener.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmState = atom(connection, "_NET_WM_STATE");
    std::printf("listening\n");
    std::fflush(stdout);
    const char* const actions[] = {"remove", "add", "toggle"};
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if ((event->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            std::printf("size %u %ux%u\n", notify->window, notify->width, notify->height);
            std::fflush(stdout);
        }
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            const std::uint32_t* data = message->data.data32;
            if (message->type == netWmState && message->format == 32) {
                std::printf("%s %s %s source %u\n", data[0] < 3 ? actions[data[0]] : "?",
                            nameOf(connection, data[1]).c_str(),
                            nameOf(connection, data[2]).c_str(), data[3]);
                std::fflush(stdout);
            }
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}

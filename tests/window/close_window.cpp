// Asks an X11 window to close, as a window manager does when its close box is
// clicked: a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind.
// Usage: close_window <window id>   (on the display named by DISPLAY)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The 0 passed as only_if_exists lets the server create an atom that does not exist yet. A failed
// request gives a null reply, which becomes XCB_ATOM_NONE. The reply belongs to the caller, and
// free accepts null.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <window id>\n", argv[0]);
        return 2;
    }
    // Base 0 takes the id in decimal or in hexadecimal with 0x, so 26 and 0x1a name the same
    // window.
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "close_window: cannot open the display\n");
        return 2;
    }

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;

    // With an empty event mask the server sends the message to the client that created the window.
    const xcb_void_cookie_t sent = xcb_send_event_checked(
        connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // Waits until the server has handled the request, so the message is delivered before the
    // disconnect; null means no error.
    xcb_generic_error_t* error = xcb_request_check(connection, sent);
    const int status = error ? 1 : 0;
    if (error) {
        std::fprintf(stderr, "close_window: no such window %s\n", argv[1]);
    }
    std::free(error);
    xcb_disconnect(connection);
    return status;
}

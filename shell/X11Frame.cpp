/*
 * Talks to the X server over the toolkit's own connection, to read a window's real state and place
 * and to get it out of the maximised and full-screen states. Reading sends requests and waits for
 * the replies. Changing either rewrites the state property in place or sends messages to the root
 * window, and both ways share one table of filling states and one cache of atoms. Without an X11
 * connection or a native window, the calls return empty or do nothing.
 */
#include "X11Frame.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace x11frame {

namespace {

// XCB allocates replies with malloc and leaves them to the caller, so they need free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Null before the application object exists and on a platform other than X11. The toolkit owns the
// connection, so nothing here may close it.
xcb_connection_t* connectionOf() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The atom of a name, asked of the server once: the program has one
// connection and few names.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    static std::map<std::string, xcb_atom_t> known;
    if (const auto found = known.find(name); found != known.end()) {
        return found->second;
    }
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    // A failure is not stored, so the next call asks again.
    if (!reply) {
        return XCB_ATOM_NONE;
    }
    known.emplace(name, reply->atom);
    return reply->atom;
}

// askBack picks these by index: the two maximised directions stay first, full screen last.
constexpr std::array fillingStateNames = {
    "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"};

// Sends the question without waiting for its answer, which statesOf collects. The length counts
// 4-byte units, so up to 32 states are read.
xcb_get_property_cookie_t askState(xcb_connection_t* connection, xcb_window_t id) {
    return xcb_get_property(connection, 0, id, atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0,
                            32);
}

// The window's states as the server holds them, from the answer to
// askState; empty when there is none.
std::vector<xcb_atom_t> statesOf(xcb_connection_t* connection, xcb_get_property_cookie_t asked) {
    const ReplyPtr<xcb_get_property_reply_t> state(
        xcb_get_property_reply(connection, asked, nullptr));
    // A window without the property still gets a reply, with format 0.
    if (!state || state->format != 32) {
        return {};
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.get()));
    // The length is in bytes and an atom takes 4, so 12 bytes are 3 states.
    return {atoms, atoms + xcb_get_property_value_length(state.get()) / 4};
}

bool isFilling(xcb_connection_t* connection, xcb_atom_t state) {
    return std::any_of(fillingStateNames.begin(), fillingStateNames.end(),
                       [&](const char* name) { return atom(connection, name) == state; });
}

} // namespace

bool isX11() {
    return connectionOf() != nullptr;
}

std::optional<Seen> seen(const QWidget& window) {
    xcb_connection_t* connection = connectionOf();
    // winId() would create a native window for a widget that has none, so such a widget is turned
    // away first.
    if (connection == nullptr || window.windowHandle() == nullptr) {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto stateCookie = askState(connection, id);
    const auto geometryCookie = xcb_get_geometry(connection, id);
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    // Collected before the geometry is checked, so that an early return leaves no unread reply on
    // the connection.
    const std::vector<xcb_atom_t> states = statesOf(connection, stateCookie);
    if (!geometry) {
        return std::nullopt;
    }
    // The geometry's own x and y are relative to the parent, which may be the manager's frame, so
    // the client's corner is translated to the root window instead.
    const ReplyPtr<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
    if (!place) {
        return std::nullopt;
    }

    Seen seen;
    seen.client = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
    seen.filling = std::any_of(states.begin(), states.end(),
                               [&](xcb_atom_t state) { return isFilling(connection, state); });
    return seen;
}

void forgetFillingStates(const QWidget& window) {
    xcb_connection_t* connection = connectionOf();
    if (connection == nullptr || window.windowHandle() == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    std::vector<xcb_atom_t> kept = statesOf(connection, askState(connection, id));
    const auto filling = std::remove_if(
        kept.begin(), kept.end(), [&](xcb_atom_t state) { return isFilling(connection, state); });
    if (filling == kept.end()) {
        return;
    }
    kept.erase(filling, kept.end());
    // This replaces the whole property, so the states to keep must be written back with it.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(kept.size()), kept.data());
    xcb_flush(connection);
}

void askBack(const QWidget& window, QRect client) {
    xcb_connection_t* connection = connectionOf();
    if (connection == nullptr || window.windowHandle() == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    // The request to leave a state, as a pager sends it: to the root window,
    // two states at a time.
    constexpr std::uint32_t removeState = 0;
    constexpr std::uint32_t fromPager = 2;
    const xcb_atom_t netWmState = atom(connection, "_NET_WM_STATE");
    const std::array<std::array<const char*, 2>, 2> pairs = {{
        {fillingStateNames[0], fillingStateNames[1]},
        {fillingStateNames[2], nullptr},
    }};
    for (const auto& pair : pairs) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = netWmState;
        message.data.data32[0] = removeState;
        message.data.data32[1] = atom(connection, pair[0]);
        message.data.data32[2] = pair[1] != nullptr ? atom(connection, pair[1]) : 0;
        message.data.data32[3] = fromPager;
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    }

    // The window's gravity is static: the place is the client area's own.
    const std::array<std::uint32_t, 4> values = {
        static_cast<std::uint32_t>(client.x()), static_cast<std::uint32_t>(client.y()),
        static_cast<std::uint32_t>(client.width()), static_cast<std::uint32_t>(client.height())};
    // The values must follow the order of the mask bits. The server handles one connection's
    // requests in order, so the messages above go first. A negative x survives the cast: -5 is
    // sent as 4294967291 and read as -5 again.
    xcb_configure_window(connection, id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values.data());
    // XCB buffers requests, and no reply is awaited here that would push them out.
    xcb_flush(connection);
}

} // namespace x11frame

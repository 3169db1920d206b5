/*
 * Opens one X11 window and prints the keys that reach it, while a second thread carries out orders
 * from the input. The main thread waits for events on one connection, and the orders go through
 * the other. Both threads report through print_line.
 */
#include "os/window/window.h"

#include <unistd.h>
#include <xcb/xtest.h>

#include <map>

#include "os/linux/x11_connection.h"

namespace tessolar::test {
namespace {

// The key codes of the virtual X server's keyboard.
constexpr xcb_keycode_t shift_key = 50;
const std::map<xcb_keycode_t, std::string> key_names{
    {37, "ctrl"}, {64, "alt"}, {shift_key, "shift"}, {41, "f"}, {39, "s"}};

xcb_window_t open_window(const os::X11Connection& x11, std::uint16_t side) {
    const xcb_window_t window = xcb_generate_id(x11.native());
    const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    xcb_create_window(x11.native(), XCB_COPY_FROM_PARENT, window, x11.root(), 0, 0, side, side, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    // Tells which process the window belongs to, as one 32-bit value; the server itself does not
    // record that.
    const auto process = getpid();
    xcb_change_property(x11.native(), XCB_PROP_MODE_REPLACE, window, x11.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                        &process);
    xcb_map_window(x11.native(), window);
    x11.synchronise();
    return window;
}

void minimise(const os::X11Connection& x11, xcb_window_t window) {
    // The ICCCM's number for the iconic state. The request goes to the root window, where the
    // window manager receives it; the window cannot simply set the state itself.
    constexpr std::uint32_t iconic = 3;
    const xcb_client_message_event_t message{.response_type = XCB_CLIENT_MESSAGE,
                                             .format = 32,
                                             .window = window,
                                             .type = x11.atom("WM_CHANGE_STATE"),
                                             .data = {.data32 = {iconic}}};
    xcb_send_event(x11.native(), 0, x11.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
}

}  // namespace

void run_window(int side) {
    const os::X11Connection x11;
    const os::X11Connection hands;
    const xcb_window_t window = open_window(x11, static_cast<std::uint16_t>(side));

    obey_input([&](const std::string& order) {
        // Whatever is not "hold" counts as a release here; "minimise" does not use the value.
        const std::uint8_t change = order == "hold" ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        if (order == "minimise") {
            minimise(hands, window);
        } else {
            xcb_test_fake_input(hands.native(), change, shift_key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        // Comes before the return, because obey_input prints "done" as soon as this function is
        // through.
        hands.synchronise();
    });
    print_line("ready");
    while (const os::X11Connection::Reply<xcb_generic_event_t> event{xcb_wait_for_event(x11.native())}) {
        // Events made with SendEvent carry an extra high bit in their type, so they match neither
        // value and are passed over.
        if (event->response_type != XCB_KEY_PRESS && event->response_type != XCB_KEY_RELEASE) continue;
        const auto key = reinterpret_cast<const xcb_key_press_event_t*>(event.get())->detail;
        // Throws for a key that is not in key_names, so a new key in the tests needs an entry
        // there.
        print_line((event->response_type == XCB_KEY_PRESS ? "+" : "-") + key_names.at(key));
    }
    // Reached when the connection breaks. Leaves without running destructors, as the detached
    // input thread may still be using the window's connections.
    std::_Exit(0);
}

}  // namespace tessolar::test

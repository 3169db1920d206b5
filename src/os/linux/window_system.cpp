#include "os/window_system.h"

#include <xcb/xtest.h>

#include <mutex>
#include <ranges>

#include "base/format.h"
#include "os/file.h"
#include "os/linux/published_tree.h"
#include "os/linux/x11_connection.h"

namespace tessolar::os {
namespace {

constexpr unsigned held_inputs = XCB_KEY_BUT_MASK_CONTROL | XCB_KEY_BUT_MASK_SHIFT | XCB_KEY_BUT_MASK_MOD_1 |
                                 XCB_KEY_BUT_MASK_MOD_4 | XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                 XCB_KEY_BUT_MASK_BUTTON_3;

xcb_keysym_t key_symbol(Key key) {
    switch (key) {
        case Key::control: return 0xffe3;
        case Key::alt: return 0xffe9;
        case Key::shift: return 0xffe1;
        case Key::f: return 'f';
        case Key::s: return 's';
    }
    return 0;
}

/// Empty unless the keyboard has every one of the keys.
std::vector<xcb_keycode_t> key_codes(const X11Connection& x11, std::span<const Key> keys) {
    if (!x11.is_open()) return {};
    const auto* const setup = xcb_get_setup(x11.native());
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const auto mapping = x11.ask(xcb_get_keyboard_mapping, xcb_get_keyboard_mapping_reply, setup->min_keycode, count);
    if (!mapping) return {};
    const std::span symbols(xcb_get_keyboard_mapping_keysyms(mapping.get()), mapping->length);

    std::vector<xcb_keycode_t> codes;
    for (const Key key : keys) {
        const auto found = std::ranges::find(symbols, key_symbol(key));
        if (found == symbols.end()) return {};
        const auto row = (found - symbols.begin()) / mapping->keysyms_per_keycode;
        codes.push_back(static_cast<xcb_keycode_t>(setup->min_keycode + row));
    }
    return codes;
}

class X11WindowSystem final : public WindowSystem {
public:
    std::optional<std::string> foreground_process_image() override {
        const auto window = x11_.number(x11_.root(), "_NET_ACTIVE_WINDOW");
        return window ? process_image(*window) : std::nullopt;
    }

    std::optional<FrontWindow> front_window() override {
        const auto focused = x11_.number(x11_.root(), "_NET_ACTIVE_WINDOW");
        if (!focused) return std::nullopt;
        const auto owner = root_owner(*focused);
        const auto program = process_image(*focused);
        const auto rect = x11_.rect_of(owner);
        if (!program || !rect || !is_on_screen(owner)) return std::nullopt;
        return FrontWindow{owner, *program, *rect};
    }

    std::vector<MainWindow> main_windows() override {
        std::vector<MainWindow> windows;
        for (const xcb_window_t window : x11_.numbers(x11_.root(), "_NET_CLIENT_LIST")) {
            if (x11_.number(window, "WM_TRANSIENT_FOR")) continue;
            const auto program = process_image(window);
            const auto size = x11_.ask(xcb_get_geometry, xcb_get_geometry_reply, window);
            if (program && size) windows.push_back({window, *program, std::int64_t{size->width} * size->height});
        }
        return windows;
    }

    void bring_to_front(WindowId window) override {
        constexpr std::uint32_t asked_for_by_the_user = 2;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(window);
        message.type = x11_.atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = asked_for_by_the_user;
        xcb_send_event(x11_.native(), 0, x11_.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        x11_.synchronise();
    }

    bool user_input_active() override {
        const auto pointer = x11_.ask(xcb_query_pointer, xcb_query_pointer_reply, x11_.root());
        return pointer && (pointer->mask & held_inputs) != 0;
    }

    void press(std::span<const Key> keys) override {
        const std::scoped_lock one_combination_at_a_time(pressing_);
        const auto codes = key_codes(x11_, keys);
        for (const auto code : codes) send_key(XCB_KEY_PRESS, code);
        for (const auto code : codes | std::views::reverse) send_key(XCB_KEY_RELEASE, code);
        x11_.synchronise();
    }

    std::optional<MousePointer> mouse_pointer() override {
        const auto pointer = x11_.ask(xcb_query_pointer, xcb_query_pointer_reply, x11_.root());
        if (!pointer) return std::nullopt;
        return MousePointer{
            .position = {pointer->root_x, pointer->root_y},
            .over = program_window_under_pointer(pointer->child),
            .left_button_down = (pointer->mask & XCB_KEY_BUT_MASK_BUTTON_1) != 0,
        };
    }

    Result<std::unique_ptr<ElementTree>> open_element_tree() override {
        if (!x11_.is_open()) return fail("there is no X display");
        return open_published_tree(x11_);
    }

private:
    [[nodiscard]] xcb_window_t root_owner(xcb_window_t window) const {
        constexpr int most_owners = 16;  // Nothing keeps windows from owning each other.
        for (int count = 0; count < most_owners; ++count) {
            const auto owner = x11_.number(window, "WM_TRANSIENT_FOR");
            if (!owner || *owner == x11_.root()) break;
            window = *owner;
        }
        return window;
    }

    [[nodiscard]] bool is_on_screen(xcb_window_t window) const {
        const auto attributes = x11_.ask(xcb_get_window_attributes, xcb_get_window_attributes_reply, window);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    /// The window manager wraps a program's window in frames of its own, and marks it with `WM_STATE`.
    [[nodiscard]] xcb_window_t program_window_under_pointer(xcb_window_t window) const {
        while (window != XCB_NONE && x11_.numbers(window, "WM_STATE").empty()) {
            const auto pointer = x11_.ask(xcb_query_pointer, xcb_query_pointer_reply, window);
            window = pointer ? pointer->child : xcb_window_t{XCB_NONE};
        }
        return window;
    }

    /// The name that the program was started by, which is also what a program under Wine is known by.
    [[nodiscard]] std::optional<std::string> process_image(xcb_window_t window) const {
        const auto process = x11_.number(window, "_NET_WM_PID");
        if (!process) return std::nullopt;
        const auto command_line = read_file(formatted("/proc/{}/cmdline", *process));
        if (!command_line) return std::nullopt;
        const auto program = command_line->substr(0, command_line->find('\0'));
        return program.substr(program.find_last_of("/\\") + 1);
    }

    void send_key(std::uint8_t change, xcb_keycode_t code) const {
        xcb_test_fake_input(x11_.native(), change, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    X11Connection x11_;
    std::mutex pressing_;
};

}  // namespace

std::unique_ptr<WindowSystem> open_window_system() {
    return std::make_unique<X11WindowSystem>();
}

void yield_foreground() {}  // any X11 client may ask for the front

}  // namespace tessolar::os

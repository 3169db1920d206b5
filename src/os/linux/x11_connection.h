#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/screen_rect.h"

namespace tessolar::os {

/// A connection to the X server named by DISPLAY, for use inside src/os. It is XCB rather than Xlib, because Xlib ends
/// the process when another program's window vanishes between two requests.
class X11Connection {
public:
    struct Free {
        void operator()(void* reply) const { std::free(reply); }  // NOLINT(cppcoreguidelines-no-malloc)
    };
    template <class T>
    using Reply = std::unique_ptr<T, Free>;

    X11Connection();

    /// False without a server, and after the server has gone.
    [[nodiscard]] bool is_open() const;
    [[nodiscard]] xcb_connection_t* native() const { return connection_.get(); }
    [[nodiscard]] xcb_window_t root() const { return root_; }

    /// Sends a request and waits for its reply, which is null when it fails:
    /// `x11.ask(xcb_get_geometry, xcb_get_geometry_reply, window)`
    template <class Request, class Cookie, class T, class... Arguments>
    Reply<T> ask(Request request, T* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                 Arguments... arguments) const {
        if (!is_open()) return nullptr;
        xcb_generic_error_t* error = nullptr;
        Reply<T> answer(reply(native(), request(native(), arguments...), &error));
        Free{}(error);
        return answer;
    }

    [[nodiscard]] xcb_atom_t atom(std::string_view name) const;

    /// A property that is a list of 32-bit numbers, such as window ids; empty when the window lacks it.
    [[nodiscard]] std::vector<std::uint32_t> numbers(xcb_window_t window, std::string_view property) const;
    /// The first of them, unless it is 0.
    [[nodiscard]] std::optional<std::uint32_t> number(xcb_window_t window, std::string_view property) const;
    /// A property that is text; empty when the window lacks it.
    [[nodiscard]] std::string text(xcb_window_t window, std::string_view property) const;

    /// Where the window's content is on the screen, without the window manager's frame.
    [[nodiscard]] std::optional<ScreenRect> rect_of(xcb_window_t window) const;

    /// Returns when the server has carried out every request so far, and drops what it had to say about them.
    void synchronise() const;

private:
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection_;
    xcb_window_t root_ = XCB_NONE;
};

}  // namespace tessolar::os

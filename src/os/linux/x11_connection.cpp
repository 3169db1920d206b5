#include "os/linux/x11_connection.h"

namespace tessolar::os {

X11Connection::X11Connection() : connection_(nullptr, xcb_disconnect) {
    int screen_number = 0;
    connection_.reset(xcb_connect(nullptr, &screen_number));
    if (!is_open()) return;

    auto screen = xcb_setup_roots_iterator(xcb_get_setup(native()));
    for (int skipped = 0; skipped < screen_number; ++skipped) xcb_screen_next(&screen);
    root_ = screen.data->root;
}

bool X11Connection::is_open() const {
    return xcb_connection_has_error(native()) == 0;
}

xcb_atom_t X11Connection::atom(std::string_view name) const {
    const auto reply =
        ask(xcb_intern_atom, xcb_intern_atom_reply, false, static_cast<std::uint16_t>(name.size()), name.data());
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> X11Connection::numbers(xcb_window_t window, std::string_view property) const {
    constexpr std::uint32_t most = 4096;
    const auto reply =
        ask(xcb_get_property, xcb_get_property_reply, false, window, atom(property), XCB_ATOM_ANY, 0U, most);
    if (!reply || reply->format != 32) return {};
    const auto* const first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {first, first + reply->value_len};
}

std::optional<std::uint32_t> X11Connection::number(xcb_window_t window, std::string_view property) const {
    const auto list = numbers(window, property);
    if (list.empty() || list.front() == 0) return std::nullopt;
    return list.front();
}

std::string X11Connection::text(xcb_window_t window, std::string_view property) const {
    constexpr std::uint32_t most_words = 1U << 18U;
    const auto reply =
        ask(xcb_get_property, xcb_get_property_reply, false, window, atom(property), XCB_ATOM_ANY, 0U, most_words);
    if (!reply || reply->format != 8) return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())), reply->value_len};
}

std::optional<ScreenRect> X11Connection::rect_of(xcb_window_t window) const {
    constexpr std::int16_t origin = 0;
    const auto size = ask(xcb_get_geometry, xcb_get_geometry_reply, window);
    const auto corner = ask(xcb_translate_coordinates, xcb_translate_coordinates_reply, window, root_, origin, origin);
    if (!size || !corner) return std::nullopt;
    return ScreenRect{corner->dst_x, corner->dst_y, size->width, size->height};
}

void X11Connection::synchronise() const {
    ask(xcb_get_input_focus, xcb_get_input_focus_reply);
    while (auto* const event = xcb_poll_for_queued_event(native())) Free{}(event);
}

}  // namespace tessolar::os

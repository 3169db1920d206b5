#pragma once

#include <string_view>

namespace tessolar::app {

enum class NavigationVerdict {
    allow,
    /// The web view stays where it is, and the default browser gets the address.
    open_outside,
    refuse,
};

/// Keeps the main window on the packaged pages and on the web application, whose origin is `base`.
[[nodiscard]] NavigationVerdict classify_navigation_url(std::string_view url, std::string_view base);

/// Whether both are http or https addresses with one scheme, host and port.
[[nodiscard]] bool same_origin(std::string_view url, std::string_view other);

/// Whether it is an http or https address: nothing else is ever handed to the system, where it could start a program.
[[nodiscard]] bool is_web_address(std::string_view url);

}  // namespace tessolar::app

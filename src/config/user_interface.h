#pragma once

#include <string_view>

namespace tessolar::config {

inline constexpr std::string_view main_window_label = "main";
inline constexpr std::string_view overlay_window_label = "overlay";

/// A size that the toolkit scales by the screen's scale factor.
struct LogicalSize {
    int width = 0;
    int height = 0;

    bool operator==(const LogicalSize&) const = default;
};

inline constexpr LogicalSize main_window_size{1280, 800};
inline constexpr LogicalSize main_window_minimum_size{800, 560};

/// The packaged pages are served from this scheme, with the host "localhost".
inline constexpr std::string_view packaged_scheme = "tessolar-app";
inline constexpr std::string_view start_page_url = "tessolar-app://localhost/offline.html";
inline constexpr std::string_view overlay_page_url = "tessolar-app://localhost/overlay.html";

/// The policy of the packaged pages, before each page's own hash and nonce are added.
inline constexpr std::string_view content_security_policy =
    "default-src 'self'; script-src 'self' 'unsafe-inline'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; connect-src http: https:";

}  // namespace tessolar::config

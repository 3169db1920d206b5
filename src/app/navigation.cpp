#include "app/navigation.h"

#include "base/format.h"
#include "config/user_interface.h"
#include "http/url.h"

namespace tessolar::app {

namespace {

/// Web views that cannot serve a scheme of their own spell it as a host below "localhost".
bool is_packaged(const http::Url& url) {
    if (url.is_web()) return url.host == formatted("{}.localhost", config::packaged_scheme);
    return url.scheme == config::packaged_scheme && url.host == "localhost";
}

}  // namespace

NavigationVerdict classify_navigation_url(std::string_view url, std::string_view base) {
    using enum NavigationVerdict;
    constexpr std::string_view blob = "blob:";

    if (url == "about:blank") return allow;
    if (url.starts_with(blob)) return same_origin(url.substr(blob.size()), base) ? allow : refuse;

    const auto parsed = http::parse_url(url);
    if (!parsed) return refuse;
    if (is_packaged(*parsed) || same_origin(url, base)) return allow;
    return parsed->is_web() ? open_outside : refuse;
}

bool same_origin(std::string_view url, std::string_view other) {
    const auto first = http::parse_url(url);
    const auto second = http::parse_url(other);
    return first && second && first->is_web() && first->origin() == second->origin();
}

bool is_web_address(std::string_view url) {
    const auto parsed = http::parse_url(url);
    return parsed && parsed->is_web();
}

}  // namespace tessolar::app

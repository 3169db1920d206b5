#pragma once

#include <string>
#include <string_view>

namespace tessolar::app {

/// What a packaged page writes in its style element's `nonce` attribute.
inline constexpr std::string_view style_nonce_placeholder = "__STYLE_NONCE__";

/// A packaged page as it is served, under a content-security policy that admits its own inline script and style and
/// no others: each nonce placeholder holds a fresh nonce, and a `<meta>` right after `<head>` states the policy.
/// Call it anew for each request.
[[nodiscard]] std::string with_page_policy(std::string_view html);

}  // namespace tessolar::app

#include "app/packaged_page.h"

#include "base/encoding.h"
#include "base/format.h"
#include "base/random.h"
#include "base/sha256.h"
#include "base/text.h"
#include "config/user_interface.h"

namespace tessolar::app {

namespace {

/// A hash source for each inline script, each after a blank.
std::string script_hashes(std::string_view html) {
    constexpr std::string_view open = "<script>";
    std::string sources;
    for (auto start = html.find(open); start != std::string_view::npos; start = html.find(open)) {
        html.remove_prefix(start + open.size());
        // The browser hashes what its parser has read, in which every line ends with a line feed alone.
        const auto script = replace_all(html.substr(0, html.find("</script>")), "\r\n", "\n");
        sources += formatted(" 'sha256-{}'", to_base64(sha256_bytes(script)));
    }
    return sources;
}

/// Fills the placeholders in, and gives a source for each nonce, each after a blank.
std::string place_style_nonces(std::string& html) {
    std::string sources;
    for (auto at = html.find(style_nonce_placeholder); at != std::string::npos;
         at = html.find(style_nonce_placeholder, at)) {
        const auto nonce = random_id();
        html.replace(at, style_nonce_placeholder.size(), nonce);
        sources += formatted(" 'nonce-{}'", nonce);
    }
    return sources;
}

/// A directive that lists a hash or a nonce no longer heeds its 'unsafe-inline'.
void extend_directive(std::string& policy, std::string_view directive, const std::string& sources) {
    policy.insert(policy.find(';', policy.find(directive)), sources);
}

}  // namespace

std::string with_page_policy(std::string_view html) {
    std::string page(html);
    std::string policy(config::content_security_policy);
    extend_directive(policy, "style-src", place_style_nonces(page));
    extend_directive(policy, "script-src", script_hashes(page));

    // A policy governs only what follows it. At the very start of a page, it begins the head by itself.
    constexpr std::string_view head = "<head>";
    const auto head_start = page.find(head);
    return page.insert(head_start == std::string::npos ? 0 : head_start + head.size(),
                       formatted(R"(<meta http-equiv="Content-Security-Policy" content="{}">)", policy));
}

}  // namespace tessolar::app

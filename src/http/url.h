#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessolar::http {

/// An absolute address of the form scheme://host..., of any scheme, in its parts. Nothing is percent-decoded.
struct Url {
    std::string text;                   ///< The whole address, normalised.
    std::string scheme;                 ///< In lower case.
    bool has_user = false;              ///< A user name or a password stands before the host.
    std::string host;                   ///< In lower case; an IPv6 address keeps its brackets.
    std::optional<std::uint16_t> port;  ///< None when absent, or the default of http or https.
    std::string path;                   ///< At least "/", with "." and ".." resolved.
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    /// "scheme://host" or "scheme://host:port", as a browser writes it.
    [[nodiscard]] std::string origin() const;

    /// Whether the scheme is http or https.
    [[nodiscard]] bool is_web() const { return scheme == "http" || scheme == "https"; }

    /// Whether the host is this computer: localhost, a name below it, 127.0.0.0/8 or [::1].
    [[nodiscard]] bool is_loopback() const;
};

/// None for anything else: a relative address, "about:blank", blanks or control characters, or a backslash before
/// the query, which a browser would read as another host or path.
[[nodiscard]] std::optional<Url> parse_url(std::string_view text);

/// The address that a link or a redirect on `base` leads to.
[[nodiscard]] std::optional<Url> resolve_url(const Url& base, std::string_view reference);

}  // namespace tessolar::http

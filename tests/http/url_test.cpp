/*
 * Checks how parse_url takes an address apart and what it refuses. The host that it finds must be
 * the one that a browser would go to, so several cases put a second host where a reader could
 * mistake it for the first.
 */
#include "http/url.h"

#include <gtest/gtest.h>

namespace tessolar::http {
namespace {

TEST(Url, HasItsPartsUndecoded) {
    // Scheme and host turn to lower case and `a/..` drops out of the path, while %20 and %2F stay
    // as written.
    const auto url = parse_url("HTTPS://App.Example:8443/a/../my%20set?x=%2F#top").value();

    EXPECT_EQ(url.origin(), "https://app.example:8443");
    EXPECT_EQ(url.path, "/my%20set");
    EXPECT_EQ(url.query, "x=%2F");
    EXPECT_EQ(url.fragment, "top");
    EXPECT_FALSE(url.has_user);
    EXPECT_TRUE(parse_url("https://user@app.example").value().has_user);
}

TEST(Url, OriginsAreThoseThatABrowserSees) {
    // Port 443 is left out only with https, whose default it is. An @ sets off a user name only
    // within the authority; after a # or a ? it is plain text.
    const std::pair<std::string_view, std::string_view> cases[]{
        {"https://app.example:443/x", "https://app.example"},
        {"http://app.example:443", "http://app.example:443"},
        {"https://app.example@evil.example/", "https://evil.example"},
        {"https://evil.example#@app.example/", "https://evil.example"},
        {"https://evil.example?@app.example/", "https://evil.example"},
        {"http://[::1]:8080/", "http://[::1]:8080"},
        {"tessolar://open/1234", "tessolar://open"},
    };
    for (const auto& [text, origin] : cases) EXPECT_EQ(parse_url(text).value_or(Url{}).origin(), origin) << text;
}

TEST(Url, RefusesWhatIsNotAbsoluteOrCouldBeReadTwoWays) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the text behind the zero byte. Browsers take the backslash for a slash
    // and go to evil.example, where other readers may see a user name before app.example.
    for (const auto text : {""sv, "/app"sv, "app.example/x"sv, "about:blank"sv, "javascript:alert(1)"sv, "https://"sv,
                            "https://a.example:99999"sv, "https://evil.example\\@app.example/"sv,
                            "https://app.example\0.evil.example"sv, "https://app.example/\r\nHost: x"sv}) {
        EXPECT_FALSE(parse_url(text)) << text;
    }
}

TEST(Url, KnowsLoopback) {
    for (const auto* text : {"http://LocalHost", "http://a.localhost", "http://127.9.0.1:1", "http://[::1]"}) {
        EXPECT_TRUE(parse_url(text).value().is_loopback()) << text;
    }
    for (const auto* text : {"http://127.0.0.1.example", "http://notlocalhost", "http://128.0.0.1"}) {
        EXPECT_FALSE(parse_url(text).value().is_loopback()) << text;
    }
}

}  // namespace
}  // namespace tessolar::http

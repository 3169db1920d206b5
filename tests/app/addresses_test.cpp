/*
 * Fixes, with lists of addresses, how two functions judge text from outside:
 * `classify_navigation_url` sorts addresses into allowed, opened outside and refused, and
 * `parse_share_link` returns a project's id or nothing. Most cases differ from an accepted address
 * in one detail, so a looser comparison shows up as a failure that prints the address.
 */
#include <gtest/gtest.h>

#include "app/navigation.h"
#include "app/share_links.h"

namespace tessolar::app {
namespace {

// The origin of the web application is the same for all lists, so the verdict depends on the
// address alone.
void expect_verdict(NavigationVerdict verdict, std::initializer_list<const char*> urls) {
    for (const char* url : urls) EXPECT_EQ(classify_navigation_url(url, "https://app.example.test"), verdict) << url;
}

// Port 443 is the default of https and so names the same origin as no port. A blob address counts
// by the origin written inside it.
TEST(Navigation, StaysOnThePackagedPagesAndTheWebApplication) {
    expect_verdict(NavigationVerdict::allow, {
                                                 "tessolar-app://localhost/offline.html?portal=x&next=%2Fapp",
                                                 "http://tessolar-app.localhost/offline.html",
                                                 "https://tessolar-app.localhost:8443/",
                                                 "https://app.example.test",
                                                 "https://app.example.test:443/app?a=b#c",
                                                 "blob:https://app.example.test/0b1e",
                                                 "about:blank",
                                             });
}

TEST(Navigation, HandsOtherWebAddressesToTheBrowser) {
    expect_verdict(NavigationVerdict::open_outside, {
                                                        "http://app.example.test/",
                                                        "https://app.example.test:8443/",
                                                        "https://sub.app.example.test/",
                                                        "https://app.example.test.evil.test/",
                                                        "https://app.example.test@evil.test/",
                                                        "https://evil.test/https://app.example.test/",
                                                        "http://localhost/",
                                                    });
}

// Neither loaded nor passed on. Browsers read a backslash in an https address as a slash, which
// makes evil.test the host of the one below, while a parser that does not would take what follows
// the '@'. "about:blank" is allowed only as it stands, without a fragment.
TEST(Navigation, RefusesEverythingElse) {
    expect_verdict(NavigationVerdict::refuse, {
                                                  "blob:https://evil.test/0b1e",
                                                  "blob:null/0b1e",
                                                  "blob:tessolar-app://localhost/0b1e",
                                                  "about:blank#x",
                                                  "about:srcdoc",
                                                  "tessolar-app://evil.test/",
                                                  "tessolar://open/12345678-9abc-def0-1234-56789abcdef0",
                                                  "https://evil.test\\@app.example.test/",
                                                  "mailto:ada@example.test",
                                                  "file:///C:/Windows/System32/calc.exe",
                                                  "data:text/html,x",
                                                  "javascript:alert(1)",
                                                  "",
                                              });
}

TEST(ShareLinks, NameOneProjectAndNothingMore) {
    const std::string id = "12345678-9abc-def0-1234-56789abcdef0";
    EXPECT_EQ(parse_share_link("tessolar://open/" + id), id);
    // Capitals are accepted but the id comes back in small letters, and slashes at the end are
    // ignored.
    EXPECT_EQ(parse_share_link("TESSOLAR://OPEN/12345678-9ABC-DEF0-1234-56789ABCDEF0//"), id);

    // A valid id follows each of these, so the start alone is at fault: another scheme or host, a
    // slash too many or too few, a port, a user, a password or a brace.
    for (const std::string start :
         {"https://open/", "tessolar://opens/", "tessolar://open//", "tessolar://open:1/", "tessolar://a@open/",
          "tessolar://:b@open/", "tessolar:open/", "tessolar://open/{"}) {
        EXPECT_EQ(parse_share_link(start + id), std::nullopt) << start;
    }
    // Here the link is good up to its end. "0" and "-0" make the id too long, and the last one
    // tries to add an argument of its own after a quotation mark.
    for (const char* end : {"/more", "?", "?a", "#", "0", "-0", "\" --autostart"}) {
        EXPECT_EQ(parse_share_link("tessolar://open/" + id + end), std::nullopt) << end;
    }
    // The id itself is wrong: empty, without hyphens, with a letter that is no hexadecimal digit,
    // or 36 characters long with the first hyphen one place early.
    for (const std::string other : {"", "123456789abcdef0123456789abcdef0", "1234567g-9abc-def0-1234-56789abcdef0",
                                    "1234567-89abc-def0-1234-56789abcdef0"}) {
        EXPECT_EQ(parse_share_link("tessolar://open/" + other), std::nullopt) << other;
    }
}

}  // namespace
}  // namespace tessolar::app

/*
 * Checks the Content-Security-Policy that `with_page_policy` writes into the packaged page: the
 * script is admitted by its hash, and the style by a nonce that changes with each call.
 */
#include "app/packaged_page.h"

#include <gtest/gtest.h>

#include "base/format.h"

namespace tessolar::app {
namespace {

TEST(PackagedPage, AdmitsItsOwnScriptByHashAndItsStyleByAFreshNonce) {
    const std::string html =
        R"(<!doctype html><head><style nonce="__STYLE_NONCE__"></style><script>alert('Hello, world.');</script>)";
    const auto page = with_page_policy(html);
    // Skips the 7 characters of `nonce="` and takes the 32 of the nonce. The search finds the
    // style tag, because the policy in front of it writes "nonce-" without the quotation mark.
    const auto nonce = page.substr(page.find("nonce=\"") + 7, 32);

    // The hash is what `openssl dgst -sha256 -binary | base64` makes of the script.
    EXPECT_EQ(
        page,
        formatted(R"(<!doctype html><head><meta http-equiv="Content-Security-Policy" content="default-src 'self'; )"
                  "script-src 'self' 'unsafe-inline' 'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='; "
                  "style-src 'self' 'unsafe-inline' 'nonce-{0}'; img-src 'self' data:; connect-src http: https:"
                  R"("><style nonce="{0}"></style><script>alert('Hello, world.');</script>)",
                  nonce));
    EXPECT_FALSE(with_page_policy(html).contains(nonce));
}

TEST(PackagedPage, HashesACheckoutWithWindowsLineEndingsAsTheBrowserReadsIt) {
    const auto policy_of = [](std::string_view html) {
        const auto page = with_page_policy(html);
        // Cut off before the script, whose own line endings still differ between the two pages.
        return page.substr(0, page.find("<script>"));
    };
    // Browsers turn "\r\n" into "\n" before they hash a script, so both pages need the same hash.
    EXPECT_EQ(policy_of("<head><script>\r\na\r\n</script>"), policy_of("<head><script>\na\n</script>"));
}

}  // namespace
}  // namespace tessolar::app

#include "base/encoding.h"

#include <gtest/gtest.h>

#include "base/random.h"
#include "base/sha256.h"

namespace tessolar::test {
namespace {

TEST(Encoding, PercentEncodesAllButUnreservedBytes) {
    EXPECT_EQ(percent_encode("aZ9-._~ /é\n"), "aZ9-._~%20%2F%C3%A9%0A");
}

TEST(Encoding, WritesBothKindsOfBase64) {
    EXPECT_EQ(basic_auth_value("Aladdin", "open sesame"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(to_base64("\xfb\xff"), "+/8=");
    EXPECT_EQ(to_base64_url("\xfb\xff"), "-_8");
}

TEST(Encoding, ReadsOnlyWellFormedBase64) {
    for (std::size_t size = 0; size < 7; ++size) {
        const auto bytes = random_bytes(size);
        EXPECT_EQ(from_base64(to_base64(bytes)), bytes);
    }
    for (const auto* text : {"QQ", "Q===", "Q=Q=", " QQ=", "-_8="}) EXPECT_EQ(from_base64(text), std::nullopt) << text;
}

TEST(Encoding, ReadsBackOnlyLowerCaseHexadecimal) {
    const auto bytes = random_bytes(32);
    EXPECT_EQ(from_lower_hex(to_lower_hex(bytes)), bytes);
    EXPECT_EQ(from_lower_hex(""), "");
    for (const auto* text : {"a", "AB", "0g", " 0", "+1"}) EXPECT_EQ(from_lower_hex(text), std::nullopt) << text;
}

TEST(Sha256, GivesThePublishedDigestWhenFedInPieces) {
    Sha256 digest;
    digest.add("a");
    digest.add("bc");
    EXPECT_EQ(digest.finish(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace tessolar::test

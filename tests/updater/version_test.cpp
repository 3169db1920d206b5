/*
 * Checks how versions are parsed and ordered, by comparing the pairs of one ascending list and by
 * trying texts that must be refused.
 */
#include "updater/version.h"

#include <gtest/gtest.h>

namespace tessolar::updater {
namespace {

TEST(Versions, AreOrderedByPrecedence) {
    // Numbers compare as numbers, so 0.5.7 comes before 0.5.10 and 2 before 11, even when one is
    // too long for 64 bits. In a pre-release, numbers rank below words, and 1.0.0 itself ranks
    // above its pre-releases.
    const std::vector<const char*> ascending{
        "0.5.7",    "0.5.10",      "0.10.0",        "1.0.0-2",          "1.0.0-11",     "1.0.0-99999999999999999999999",
        "1.0.0-1a", "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta-x", "1.0.0-rc.1",
        "1.0.0",    "v1.0.1",      "10.0.0",
    };
    for (std::size_t left = 0; left < ascending.size(); ++left) {
        for (std::size_t right = 0; right < ascending.size(); ++right) {
            // The places in the list give the expected order, so each pair is compared both ways
            // and each version with itself.
            EXPECT_EQ(Version::parse(ascending[left]).value() <=> Version::parse(ascending[right]).value(),
                      left <=> right)
                << ascending[left] << " and " << ascending[right];
        }
    }
    // Build metadata after the plus does not count, and may have leading zeros.
    EXPECT_EQ(Version::parse("1.0.0+007.a-b").value(), Version::parse("1.0.0").value());
}

TEST(Versions, AnythingElseIsNone) {
    // The last text has a patch number too long for 64 bits, which is refused here although a
    // pre-release number may be that long.
    for (const char* text : {"", "1", "1.2", "1.2.3.4", "1..3", "01.2.3", "1.2.x", "-1.2.3", " 1.2.3", "1.2.3-",
                             "1.2.3-01", "1.2.3-a..b", "1.2.3+", "1.2.3-<b>", "1.2.99999999999999999999999"}) {
        EXPECT_FALSE(Version::parse(text)) << text;
    }
}

}  // namespace
}  // namespace tessolar::updater

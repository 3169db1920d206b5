/*
 * Checks length, variety and form of the random bytes and ids.
 */
#include "os/random.h"

#include <gtest/gtest.h>

#include <set>

namespace tessolar::test {
namespace {

TEST(Random, GivesAsManyBytesAsAskedAndNeverTheSameTwice) {
    for (const std::size_t count : {0UZ, 1UZ, 16UZ, 257UZ, 1UZ << 20}) EXPECT_EQ(os::random_bytes(count).size(), count);
    std::set<std::string> seen;
    // insert() reports false for a value already present; among 100 draws of 16 bytes a repeat is
    // practically impossible.
    for (int round = 0; round < 100; ++round) EXPECT_TRUE(seen.insert(os::random_bytes(16)).second);
    // Catches a large buffer that was sized but never filled.
    EXPECT_NE(os::random_bytes(1 << 20).find_first_not_of('\0'), std::string::npos);
}

TEST(Random, IdsAre32LowerCaseHexadecimalDigits) {
    const auto id = os::random_id();
    EXPECT_EQ(id.size(), 32U);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
}

}  // namespace
}  // namespace tessolar::test

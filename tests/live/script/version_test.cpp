/*
 * Checks how script versions are compared and how one is read from protocol.py.
 */
#include "live/script/version.h"

#include <gtest/gtest.h>

#include "os/support/temp_folder.h"

namespace tessolar::live {
namespace {

TEST(ScriptVersion, ComparesNumbersNotTexts) {
    // Spaces and a plus sign are tolerated, so the last text reads as 0.5.1.
    for (const auto* const version : {"0.5.1", "0.5.1.0", "0.5.10", "0.10", "1", " 0. +5 .1"}) {
        EXPECT_TRUE(version_at_least(version, "0.5.1")) << version;
    }
    // The last part is 2^64, one more than 64 bits hold; such a version counts as too old.
    for (const auto* const version : {"0.5", "0.4.9", "0.5.1-beta", "", "0.5.-1", "0.5.18446744073709551616"}) {
        EXPECT_FALSE(version_at_least(version, "0.5.1")) << version;
    }
    EXPECT_TRUE(version_at_least("1.0", "1.0.0"));
}

TEST(ScriptVersion, IsTheFirstQuotedAssignment) {
    const test::TempFolder folder;
    EXPECT_EQ(read_script_version(folder.path()), std::nullopt);

    // Unquoted assignments are passed over, while mismatched quotes do not count. A byte that is
    // not UTF-8 voids the whole file, even after a good line.
    const std::vector<std::pair<std::string, std::optional<std::string>>> sources{
        {"SCRIPT_VERSION = other\r\n  SCRIPT_VERSION=\"0.6.0\"  # it's new\r\nSCRIPT_VERSION = '9'", "0.6.0"},
        {"SCRIPT_VERSION = ''", ""},
        {"SCRIPT_VERSIONS = '1'\n# SCRIPT_VERSION = '2'\nSCRIPT_VERSION = '3\"\nSCRIPT_VERSION =", std::nullopt},
        {"SCRIPT_VERSION = '1'\n\xff", std::nullopt},
    };
    for (const auto& [source, version] : sources) {
        test::put_file(folder.path() / "protocol.py", source);
        EXPECT_EQ(read_script_version(folder.path()), version) << source;
    }
}

}  // namespace
}  // namespace tessolar::live

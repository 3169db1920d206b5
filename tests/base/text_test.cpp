#include "base/text.h"

#include <gmock/gmock.h>

#include "base/identifier.h"
#include "base/path.h"
#include "base/random.h"
#include "base/support/results.h"
#include "base/unicode.h"

namespace tessolar::test {
namespace {

TEST(Text, SplitsJoinsAndReplaces) {
    EXPECT_THAT(split("a//b/", '/'), testing::ElementsAre("a", "", "b", ""));
    EXPECT_EQ(join(split("/a//b", '/'), ", "), ", a, , b");
    EXPECT_EQ(replace_all("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(trim("..a.b..", "."), "a.b");
    EXPECT_EQ(trim("...", "."), "");
}

TEST(Text, ReadsOnlyWholeNumbersThatFit) {
    EXPECT_EQ(parse_number<std::uint32_t>("4294967295"), 4294967295U);
    for (const auto* text : {"", "4294967296", "-1", "1 ", " 1", "1.0"}) {
        EXPECT_EQ(parse_number<std::uint32_t>(text), std::nullopt) << text;
    }
}

TEST(Unicode, TrimsAndLowersBeyondAscii) {
    EXPECT_EQ(trim("\u3000\u00a0 a b\u2003\n"), "a b");
    EXPECT_EQ(trim("\u2003"), "");
    EXPECT_EQ(to_lower("ÉΟΔΟΣ İ"), "éοδος i\u0307");
    EXPECT_EQ(to_lower("AΣ"), "aς");
    EXPECT_EQ(to_lower("C:\\ÉİX音Y"), "c:\\éi\u0307x音y");
}

TEST(Unicode, CutsByCharactersNotBytes) {
    EXPECT_EQ(truncate_text("äöü", 3), "äöü");
    EXPECT_EQ(truncate_text("äöü🎹", 3), "äö…");
    EXPECT_EQ(truncate_text("a", 0), "");
    EXPECT_EQ(count_characters("a🎹"), 2U);
}

TEST(Unicode, ReplacesWhatIsNotUnicode) {
    EXPECT_EQ(to_valid_utf8("a\xff!\xe2\x82"), "a\ufffd!\ufffd");
    EXPECT_EQ(from_utf16(std::u16string{0xD83C, u'a'}), "\ufffda");
    EXPECT_EQ(from_utf16(to_utf16("é🎹")), "é🎹");
}

TEST(Paths, CrossToTextAndBackUnchanged) {
    EXPECT_EQ(to_path("Música 🎹.als"), Path(u8"Música 🎹.als"));
    EXPECT_EQ(formatted("Could not read {}: {}", to_path("Música 🎹.als"), 5), "Could not read Música 🎹.als: 5");
}

TEST(Paths, AreTheSameWhateverTheirCaseAndSeparators) {
    EXPECT_TRUE(same_path(to_path("C:/Music/ÉTÉ"), to_path("c:\\music\\été\\")));
    EXPECT_FALSE(same_path(to_path("C:/Music/été"), to_path("C:/Music/ete")));
    EXPECT_EQ(path_key("//"), "");
}

TEST(Identifiers, AreShortRunsOfLettersDigitsAndHyphens) {
    for (const auto& id : std::vector<std::string>{"a-B-9", std::string(64, 'a'), random_id()}) must(check_id(id));
    for (const auto& id : std::vector<std::string>{"", std::string(65, 'a'), "a_b", "..", "a b", "é", "a/b"}) {
        EXPECT_EQ(failure_of(check_id(id)), "That id is not valid.") << id;
    }
}

}  // namespace
}  // namespace tessolar::test

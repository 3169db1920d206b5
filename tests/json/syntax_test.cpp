/*
 * Pins down the grammar that the JSON reader accepts and the message and position it gives for
 * everything else. The tables run through whole and cut-up text alike; the larger tests build
 * documents of up to millions of bytes to reach limits of size, exponent and depth. Skipper covers
 * the second way through a document, where a value is checked but not kept.
 */
#include <string>

#include "base/format.h"

#include "json/support/readings.h"

namespace tessolar::json {
namespace {

using namespace std::string_view_literals;
using test::expect_from_text;
using test::failure_of;
using test::must;

/// A record that names no key in the documents below, and so skips all that they hold.
struct Skipper {
    Value kept;
};
constexpr auto describe(Tag<Skipper>) {
    return record("Skipper", defaulted("kept", &Skipper::kept));
}

// The opening may be several bytes long but the closing is one: depth 2 with `{"":` and `}` gives
// `{"":{"":0}}`.
std::string nested(std::size_t depth, std::string_view opening = "[", char closing = ']') {
    std::string text;
    for (std::size_t level = 0; level < depth; ++level) text += opening;
    return text + "0" + std::string(depth, closing);
}

// Columns count bytes from 1, and a line break sets the column back to 0. In the last document `é`
// takes two columns, which puts the `?` at 9. Text that ends early is reported at its last byte,
// and the wording depends on what was due: a list after `[1`, a value after `[1,`.
TEST(Syntax, NamesWhatBrokeTheStructureAndWhere) {
    expect_from_text<Value>({
        {"", "EOF while parsing a value at line 1 column 0"},
        {" \n", "EOF while parsing a value at line 2 column 0"},
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        {"\f1", "expected value at line 1 column 1"},
        {"1\0"sv, "trailing characters at line 1 column 2"},
        {"{} x", "trailing characters at line 1 column 4"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {"[,1]", "expected value at line 1 column 2"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"[[]1]", "expected `,` or `]` at line 1 column 4"},
        {"[1}", "expected `,` or `]` at line 1 column 3"},
        {"[1, ]", "trailing comma at line 1 column 5"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {R"({"a")", "EOF while parsing an object at line 1 column 4"},
        {R"({"a":)", "EOF while parsing a value at line 1 column 5"},
        {R"({"a" 1})", "expected `:` at line 1 column 6"},
        {R"({"a":1])", "expected `,` or `}` at line 1 column 7"},
        {R"({"a":1,})", "trailing comma at line 1 column 8"},
        {"{a:1}", "key must be a string at line 1 column 2"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"nuLl", "expected ident at line 1 column 3"},
        {"{\r\n  \"é\": ?\r\n}", "expected value at line 2 column 9"},
    });
}

// A whole number becomes a float once it fits neither i64 nor u64, and `-0` does so to keep its
// sign. Too small a number becomes zero, too large a one fails, and an exponent of twenty digits
// must not overflow while it is being read.
TEST(Syntax, ReadsNumbersAsIntegersWhereTheyFit) {
    expect_from_text<Value>({
        {"18446744073709551615", "18446744073709551615"},
        {"18446744073709551616", "1.8446744073709552e19"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"-9223372036854775809", "-9.223372036854776e18"},
        {"[0,-0,2E3,1e+2,10e-1]", "[0,-0.0,2000.0,100.0,1.0]"},
        {"[5e-324,1e-400,-1e-99999999999999999999,0e99999999999999999999]", "[5e-324,0.0,-0.0,0.0]"},
        {"1e309", "number out of range at line 1 column 5"},
        {"-0.1e99999999999999999999", "number out of range at line 1 column 25"},
        {"01", "invalid number at line 1 column 2"},
        {"-a", "invalid number at line 1 column 2"},
        {"1.e3", "invalid number at line 1 column 3"},
        {"[1e]", "invalid number at line 1 column 4"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"+1", "expected value at line 1 column 1"},
        {".5", "expected value at line 1 column 1"},
    });

    // Digits and exponent must be weighed together before the range is judged. 1 with 100,000
    // zeros and `e-5` is still 10^99995 and fails, but with `e-100000` it is exactly 1.
    const std::string zeros(100'000, '0');
    EXPECT_EQ(failure_of(parse("1" + zeros + "e-5")), "number out of range at line 1 column 100004");
    EXPECT_EQ(must(parse("0." + zeros + "1e5")), 0.0);
    EXPECT_EQ(must(parse("1" + zeros + "e-100000")), 1.0);
}

TEST(Syntax, DecodesStringsAndRefusesWhatIsNotUnicode) {
    expect_from_text<Value>({
        {R"("\u00e9\/\uD83C\udfb9\u0000 ü")", R"("é/🎹\u0000 ü")"},
        {R"({"a\n":"b\t","\u0061\n":"c\t"})", R"({"a\n":"c\t"})"},
        {R"("a)", "EOF while parsing a string at line 1 column 2"},
        {R"("a\)", "EOF while parsing a string at line 1 column 3"},
        {"\"\xF0\x9F", "EOF while parsing a string at line 1 column 3"},
        {"\"a\tb\"", R"(control character (\u0000-\u001F) found while parsing a string at line 1 column 3)"},
        {R"("\x")", "invalid escape at line 1 column 3"},
        {R"("\u12g4")", "invalid escape at line 1 column 6"},
        {R"("\u12")", "unexpected end of hex escape at line 1 column 6"},
        {R"("\ud83cx")", "unexpected end of hex escape at line 1 column 8"},
        {R"("\ud83c\n")", "unexpected end of hex escape at line 1 column 9"},
        {R"("\ud83c\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
        {R"("\udfb9")", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"a\xFF\"", "invalid unicode code point at line 1 column 3"},
        {"\"\x80\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xE2\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xC0\xAF\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xF4\x90\x80\x80\"", "invalid unicode code point at line 1 column 2"},
    });
}

TEST(Pieces, ReadLikeTheWholeTextAndFailWhenTheyBreakOff) {
    std::string long_text = "[\n";
    for (int line = 0; line < 3'000; ++line)
        long_text += formatted(R"(  "{}é\n{}",)"
                               "\n",
                               std::string(700, 'x'), line);
    const auto whole = parse(long_text + "  \"\\q\"]");
    ASSERT_FALSE(whole);
    EXPECT_EQ(failure_of(from_pieces<Value>(test::in_pieces(long_text + "  \"\\q\"]", 4'096))), whole.error());
    EXPECT_EQ(must(from_pieces<Value>(test::in_pieces(long_text + "0]", 4'096))), must(parse(long_text + "0]")));

    // The first call hands out the text and the next one fails. An empty piece would have meant a
    // proper end instead.
    const auto breaking_after = [](std::string_view text) {
        return [text, calls = 0]() mutable -> Result<std::string_view> {
            if (calls++ == 0) return text;
            return fail("the connection was reset");
        };
    };
    // The object is complete, yet reading must go on to the end to rule out trailing characters,
    // and so it meets the failure.
    EXPECT_EQ(failure_of(from_pieces<Value>(breaking_after(R"({"a":1} )"))),
              "the text broke off: the connection was reset");
    EXPECT_EQ(failure_of(from_pieces<Value>(breaking_after(R"({"a":)"))),
              "the text broke off: the connection was reset");
}

TEST(Depth, AllowsOneHundredAndTwentySevenLevelsOfWhichARecordIsOne) {
    EXPECT_EQ(compact(must(parse(nested(127)))), nested(127));
    EXPECT_EQ(failure_of(parse(nested(128))), "recursion limit exceeded at line 1 column 128");
    // Each level takes the four bytes `{"":`, so the 128th brace is at 127 * 4 + 1 = 509.
    EXPECT_EQ(failure_of(parse(nested(1'000'000, R"({"":)", '}'))), "recursion limit exceeded at line 1 column 509");

    // Depth falls again when a bracket closes: two neighbours of 126 levels inside one list reach
    // 127, not 253.
    EXPECT_TRUE(parse("[" + nested(126) + "," + nested(126) + "]"));
    EXPECT_TRUE(from_text<Skipper>(R"({"other":[[{}]],"kept":)" + nested(126) + "}"));
    EXPECT_EQ(failure_of(from_text<Skipper>("[" + nested(127) + "]")), "recursion limit exceeded at line 1 column 128");
}

TEST(Depth, DoesNotLimitASkippedValue) {
    const std::string deep = nested(500'000, "[", ']');
    // The 500,000 openings take 2,000,000 bytes, so the innermost `0` is at that index and gives
    // way to the nested lists. Skipping a million levels rules out one call per level, which would
    // exhaust the stack.
    const std::string mixed = nested(500'000, R"({"":)", '}').replace(2'000'000, 1, deep);

    EXPECT_EQ(must(from_text<Skipper>(R"({"other":)" + mixed + R"(,"kept":7})")).kept, 7);
    EXPECT_EQ(failure_of(from_text<Skipper>(R"({"other":)" + std::string(1'000'000, '['))),
              "EOF while parsing a list at line 1 column 1000009");
}

// Numbers out of range, lone surrogates and repeated unknown keys pass, as nothing is made of
// them. Bracket pairs, escapes and UTF-8 are still checked.
TEST(Skipping, AsksOnlyThatAValueIsWellFormed) {
    expect_from_text<Skipper>({
        {R"({"a":1e999,"a":"\ud83c","b":{"\udfb9":[]}})", R"({"kept":null})"},
        {R"({"a":[1,]})", "trailing comma at line 1 column 9"},
        {R"({"a":[{"b":1]}})", "expected `,` or `}` at line 1 column 13"},
        {R"({"a":{"b"}})", "expected `:` at line 1 column 10"},
        {R"({"a":01})", "invalid number at line 1 column 7"},
        {R"({"a":"\q"})", "invalid escape at line 1 column 8"},
        {"{\"a\":[\"\xFF\"]}", "invalid unicode code point at line 1 column 8"},
    });
}

}  // namespace
}  // namespace tessolar::json

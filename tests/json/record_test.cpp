/*
 * Reads small JSON documents into two record types and into single fields, then compares the
 * result, or the exact failure text, with a table. Text is read whole and again in pieces of 1, 2
 * and 7 bytes, so a reported position must not depend on where a piece ends. Reading from a parsed
 * value is a path of its own, whose failures carry no position.
 */
#include "json/record.h"

#include "json/support/readings.h"

namespace tessolar::json {
namespace {

using test::expect_from_text;
using test::expect_from_value;

struct Clip {
    std::string name;
};
constexpr auto describe(Tag<Clip>) {
    return record("Clip", required("name", &Clip::name));
}

// The member initializers are the defaults that reading falls back on. `tags` starts with an entry
// so that a missing key can be told from a given `[]`.
struct Track {
    std::string name;
    bool on = true;
    std::uint32_t id = 0;
    std::optional<Clip> clip;
    std::vector<std::string> tags{"new"};
};
// This order is also that of the array form and of the written keys, so moving a field changes
// what an array means.
constexpr auto describe(Tag<Track>) {
    return record("Track", required("name", &Track::name), defaulted("on", &Track::on), required("id", &Track::id),
                  optional("clip", &Track::clip).omitted_when_none(), defaulted("tags", &Track::tags));
}

TEST(Record, SettlesTheKeysOfItsObjectForm) {
    expect_from_text<Track>({
        {R"({"id":1,"name":"a"})", R"({"name":"a","on":true,"id":1,"tags":["new"]})"},
        {R"({"x":1,"x":{},"\u0069d":1,"name":"a","clip":null,"tags":[],"on":false})",
         R"({"name":"a","on":false,"id":1,"tags":[]})"},
        {"{\n}", "missing field `name` at line 2 column 1"},
        {R"({"name":"a","ID":1} )", "missing field `id` at line 1 column 19"},
        {R"({"id":1,"id" : ?)", "duplicate field `id` at line 1 column 12"},
        {R"({"clip":null,"clip":null})", "duplicate field `clip` at line 1 column 19"},
        {R"({"tags":null})", "invalid type: null, expected a sequence at line 1 column 12"},
        {R"({"tags":["a",2,true]})", "invalid type: integer `2`, expected a string at line 1 column 14"},
        {R"({"clip":{}})", "missing field `name` at line 1 column 10"},
        {R"({"clip":7})", "invalid type: integer `7`, expected struct Clip at line 1 column 9"},
        {"null", "invalid type: null, expected struct Track at line 1 column 4"},
    });
}

// The length in a failure is the index of the first element that had to be there, not the number
// given. In `["a"]`, `on` at index 1 has a default but `id` at index 2 has none, hence 2. `clip`
// needs at least a `null` to hold its place.
TEST(Record, TakesItsArrayFormByPosition) {
    expect_from_text<Track>({
        {R"(["a",false,1,["c"],["t"]])", R"({"name":"a","on":false,"id":1,"clip":{"name":"c"},"tags":["t"]})"},
        {R"(["a",false,1,null])", R"({"name":"a","on":false,"id":1,"tags":["new"]})"},
        {R"(["a",false,1])", "invalid length 3, expected struct Track with 5 elements at line 1 column 13"},
        {R"(["a"])", "invalid length 2, expected struct Track with 5 elements at line 1 column 5"},
    });
    expect_from_text<Clip>({
        {"[]", "invalid length 0, expected struct Clip with 1 element at line 1 column 2"},
        {R"(["a", "b"])", "trailing characters at line 1 column 7"},
        {R"(["a",])", "trailing comma at line 1 column 6"},
    });
}

// Parsing has already let the later `id` replace the 7. Keys then come sorted, so the wrong `id`
// is reported before the wrong `name`, although `name` stands first in the document.
TEST(Record, FromAValueMeetsKeysInOrderAndOnceEach) {
    expect_from_value<Track>({
        {R"({"id":7,"tags":["t"],"x":[{}],"id":1,"name":"a","clip":["c"]})",
         R"({"name":"a","on":true,"id":1,"clip":{"name":"c"},"tags":["t"]})"},
        {R"(["a",false,1,{"name":"c"}])", R"({"name":"a","on":false,"id":1,"clip":{"name":"c"},"tags":["new"]})"},
        {R"({"name":1,"id":[]})", "invalid type: sequence, expected u32"},
        {"{}", "missing field `name`"},
        {R"({"clip":["a","b","c"]})", "invalid length 3, expected fewer elements in array"},
        {R"(["a"])", "invalid length 2, expected struct Track with 5 elements"},
    });
}

TEST(Record, BecomesAValueWithSortedKeys) {
    const std::vector<Track> tracks{{.name = "a", .id = 1}, {.name = "b", .clip = Clip{"c"}, .tags = {}}};

    EXPECT_EQ(compact(Value(tracks)), R"([{"id":1,"name":"a","on":true,"tags":["new"]},)"
                                      R"({"clip":{"name":"c"},"id":0,"name":"b","on":true,"tags":[]}])");
}

// A string or number fails at its last byte, an array or object before its bracket is taken: ` []`
// reports column 1 though the bracket is the second byte.
TEST(Fields, DescribeAValueOfTheWrongKind) {
    expect_from_text<bool>({
        {R"("a\"\\\n")", R"(invalid type: string "a\"\\\n", expected a boolean at line 1 column 9)"},
        {"\"\x7F\xC2\x85\"", R"(invalid type: string "\u007f\u0085", expected a boolean at line 1 column 5)"},
        {"-7", "invalid type: integer `-7`, expected a boolean at line 1 column 2"},
        {"1e20", "invalid type: floating point `1e20`, expected a boolean at line 1 column 4"},
        {" []", "invalid type: sequence, expected a boolean at line 1 column 1"},
        {" {}", "invalid type: map, expected a boolean at line 1 column 1"},
    });
    expect_from_text<Path>({{"true", "invalid type: boolean `true`, expected path string at line 1 column 4"}});
    expect_from_text<double>({{"-1", "-1.0"}, {"null", "invalid type: null, expected f64 at line 1 column 4"}});
}

// An integer outside the target's range is an invalid value, a number read as floating point an
// invalid type. One past the largest u64 fits no integer and lands in the second group, as does
// `-0`.
TEST(Fields, HoldIntegersToTheirWidth) {
    expect_from_text<std::uint32_t>({
        {"4294967295", "4294967295"},
        {"4294967296", "invalid value: integer `4294967296`, expected u32 at line 1 column 10"},
        {"1.0", "invalid type: floating point `1.0`, expected u32 at line 1 column 3"},
        {R"("1")", R"(invalid type: string "1", expected u32 at line 1 column 3)"},
    });
    expect_from_text<std::uint64_t>({
        {"18446744073709551615", "18446744073709551615"},
        {"18446744073709551616",
         "invalid type: floating point `1.8446744073709552e19`, expected u64 at line 1 column 20"},
        {"-1", "invalid value: integer `-1`, expected u64 at line 1 column 2"},
    });
    expect_from_text<std::int64_t>({
        {"-9223372036854775808", "-9223372036854775808"},
        {"9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 19"},
        {"-0", "invalid type: floating point `-0.0`, expected i64 at line 1 column 2"},
    });
}

// The digits must not pass through a double, which would round 2^128 - 1. Reading stops at the
// first byte that is no digit, so in `[1.5]` it is the array that objects to the dot.
TEST(Fields, TakeAWideIntegerAsPlainDigits) {
    expect_from_text<std::vector<Uint128>>({
        {"[ 0, 18446744073709551616]", "[0,18446744073709551616]"},
        {"[340282366920938463463374607431768211455]", "[340282366920938463463374607431768211455]"},
        {"[340282366920938463463374607431768211456]", "number out of range at line 1 column 40"},
        {"[-1]", "number out of range at line 1 column 2"},
        {"[01]", "invalid number at line 1 column 3"},
        {"[null]", "invalid number at line 1 column 2"},
        {"[1.5]", "expected `,` or `]` at line 1 column 3"},
    });
    expect_from_text<Uint128>({{" ", "EOF while parsing a value at line 1 column 1"}});
}

// The later entry starts from fresh defaults: it names neither `on` nor `clip`, and gets `true`
// and none, not the earlier `false` and `c`.
TEST(Fields, KeepTheLaterOfTwoEntriesOfAMapAndNothingOfTheEarlier) {
    expect_from_text<Map<Track>>({
        {R"({"k":["a",false,1,["c"],[]],"k":{"name":"b","id":2}})",
         R"({"k":{"name":"b","on":true,"id":2,"tags":["new"]}})"},
        {"7", "invalid type: integer `7`, expected a map at line 1 column 1"},
    });
}

}  // namespace
}  // namespace tessolar::json

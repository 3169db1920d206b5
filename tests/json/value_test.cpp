/*
 * Builds, looks into, compares and changes a JSON value in memory. Looking up something absent
 * yields null instead of failing, so lookups can be chained, and the tests hold that this leaves
 * the value as it was.
 */
#include "json/value.h"

#include <cstdint>
#include <limits>

#include "json/support/readings.h"

namespace tessolar::json {
namespace {

using test::must;

TEST(Value, IsBuiltInOneExpressionAndOrdersKeysByTheirBytes) {
    // Empty optionals become null. Sorting by bytes puts `Z` (0x5A) before `a` (0x61), and `é`,
    // which starts with 0xC3, last.
    const Value value = Object{{"zeta", std::optional<int>{}},
                               {"é", std::vector<std::optional<std::string>>{"a", std::nullopt}},
                               {"alpha", Array{true, -1, 2.5, "text", nullptr}},
                               {"al", Map<int>{{"n", 1}}},
                               {"Zeta", std::optional<Value>{Array{}}}};

    EXPECT_EQ(compact(value),
              R"({"Zeta":[],"al":{"n":1},"alpha":[true,-1,2.5,"text",null],"zeta":null,"é":["a",null]})");
}

TEST(Value, ReadsWhatIsMissingOrOfAnotherKindAsNothingAndStaysUnchanged) {
    Value message = must(parse(R"({"set":{"path":"a.als"},"peers":[7],"none":null})"));
    const Value before = message;

    EXPECT_EQ(message["set"]["path"].as_string(), "a.als");
    EXPECT_EQ(message["peers"][0], 7);
    for (const Value& nothing : {message["no"]["such"], message["peers"][1], message["peers"]["a"], message[0]}) {
        EXPECT_TRUE(nothing.is_null());
    }
    EXPECT_EQ(message["peers"].text(), "");
    EXPECT_TRUE(message["set"].elements().empty());
    EXPECT_TRUE(message["peers"].members().empty());
    EXPECT_EQ(message["peers"][0].as_bool(), std::nullopt);
    // A key that holds null reads the same as a missing one; `contains` tells them apart.
    EXPECT_TRUE(message.contains("none"));
    EXPECT_FALSE(message.contains("no"));
    EXPECT_EQ(message, before);
}

// Integers compare equal whatever their signedness, but not with a float or a boolean of the same
// worth. Infinity and NaN have no form in JSON and become null.
TEST(Value, KeepsIntegersAndFloatsApart) {
    EXPECT_EQ(Value(std::int64_t{3}), Value(3U));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_EQ(Value(1.0).as_i64(), std::nullopt);
    EXPECT_EQ(Value(-1).as_u64(), std::nullopt);
    EXPECT_EQ(Value(-1).as_f64(), -1.0);
    EXPECT_EQ(Value(INT64_MAX).as_i64(), INT64_MAX);
    EXPECT_EQ(Value(std::uint64_t{INT64_MAX} + 1).as_i64(), std::nullopt);
    EXPECT_TRUE(Value(std::numeric_limits<double>::infinity()).is_null());
    EXPECT_TRUE(Value(std::numeric_limits<double>::quiet_NaN()).is_null());
}

TEST(Value, CanBeChangedAndReplacedByAPartOfItself) {
    Value value;
    value.set("gone", 1);
    value.set("inner", 2);
    value.set("inner", Object{{"list", Array{"a text too long to lie inside its string"}}});
    EXPECT_EQ(value.take("gone"), 1);
    EXPECT_FALSE(value.contains("gone"));
    EXPECT_TRUE(value.take("gone").is_null());

    // The source is part of the value being replaced, so it must be secured before the old content
    // is released. The text is 40 bytes long so that it has storage of its own.
    value = value["inner"];
    value = std::move(value.as_object()->at("list"));
    value.push_back(value[0].text().size());
    EXPECT_EQ(compact(value), R"(["a text too long to lie inside its string",40])");
}

}  // namespace
}  // namespace tessolar::json

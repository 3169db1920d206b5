// nlohmann-json as an independent judge of which documents are valid and what they mean.

#include <array>
#include <nlohmann/json.hpp>
#include <random>

#include "json/support/readings.h"

namespace tessolar::json {
namespace {

using Judge = nlohmann::json;
using test::must;

/// Makes documents out of the pieces that readers get wrong. The same seed gives the same documents everywhere.
class Documents {
public:
    std::string valid(int depth = 0) {
        // Held in variables so that the draws come in a fixed order. Within one expression the
        // compiler could choose the order, and a seed would no longer give the same documents
        // everywhere.
        const std::string before = pick(spaces);
        const std::string text = value(depth);
        return before + text + pick(spaces);
    }

    /// A valid document with one byte changed, added or dropped, or cut off. It may still be valid.
    std::string damaged() {
        constexpr std::string_view bytes = "[]{},:\"\\ \t-+.e019utn\x1F\x7F\x80\xBF\xC0\xE0\xED\xF4\xFF";
        std::string text = valid();
        // A valid document has at least one byte, so the limit is not zero. A cut at 0 leaves an
        // empty text.
        const std::size_t at = below(text.size());
        const char byte = bytes[below(bytes.size())];
        switch (below(4)) {
            case 0: return text.replace(at, 1, 1, byte);
            case 1: return text.insert(at, 1, byte);
            case 2: return text.erase(at, 1);
            default: return text.erase(at);
        }
    }

private:
    // Repeated entries raise the odds: half of these picks are empty.
    static constexpr std::array spaces{"", "", "", " ", "\n", "\t\r"};
    static constexpr std::array words{"null", "true", "false"};
    static constexpr std::array signs{"", "-"};
    // The last four lie on both sides of the largest signed and unsigned 64-bit integers. Even the
    // greatest with the tail E+21 is about 1.8e40, so no valid number exceeds a double's range.
    static constexpr std::array wholes{
        "0", "7", "1200", "9223372036854775807", "9223372036854775808", "18446744073709551615", "18446744073709551616"};
    static constexpr std::array tails{"", "", "", ".0", ".1", ".000123456789012345678901", "e2", "E+21", ".5e-320"};
    static constexpr std::array characters{
        "a",    "Z",    " ",   "é",   "€",       "🎹",      "\x7F",    "\\n",
        "\\\"", "\\\\", "\\/", "\\b", "\\u0000", "\\u0061", "\\uFFFF", "\\ud83c\\uDFB9"};

    // The standard fixes what std::mt19937 yields but not what its distributions make of it, hence
    // the plain remainder. The limit must not be 0.
    std::size_t below(std::size_t limit) { return random_() % limit; }

    template <std::size_t Size>
    std::string pick(const std::array<const char*, Size>& choices) {
        return choices[below(Size)];
    }

    std::string value(int depth) {
        // Containers come only at depths 0 to 3, with a chance of three in six, two of them for
        // objects. From depth 4 on only the first three cases are left, which ends the recursion
        // through entries and valid.
        switch (below(depth < 4 ? 6 : 3)) {
            case 0: return pick(words);
            case 1: return number();
            case 2: return string();
            case 3: return "[" + entries(depth, false) + "]";
            default: return "{" + entries(depth, true) + "}";
        }
    }

    std::string number() {
        std::string text = pick(signs);
        text += pick(wholes);
        return text + pick(tails);
    }

    std::string string() {
        std::string text = "\"";
        for (auto left = below(4); left > 0; --left) text += pick(characters);
        return text + '"';
    }

    std::string entries(int depth, bool with_keys) {
        std::string text;
        for (auto left = below(5); left > 0; --left) {
            if (with_keys) text += string() + ':';
            text += valid(depth + 1) + (left > 1 ? "," : "");
        }
        return text;
    }

    std::mt19937 random_{2024};
};

bool means_the_same(const Value& ours, const Judge& theirs);

bool hold_the_same(const Value& ours, const Judge& theirs) {
    // One sum serves arrays and objects alike. The judge holds a repeated key once, so
    // {"a":1,"a":2} must count as one member on our side too.
    if (ours.elements().size() + ours.members().size() != theirs.size()) return false;
    std::size_t index = 0;
    for (const auto& [key, entry] : theirs.items()) {
        const Value* own = theirs.is_array() ? &ours[index++] : ours.find(key);
        if (own == nullptr || !means_the_same(*own, entry)) return false;
    }
    return true;
}

// The type that the judge chose decides what ours is compared with, and numbers must match
// exactly. It reads integers without a minus as unsigned, so number_integer holds those written
// with one.
bool means_the_same(const Value& ours, const Judge& theirs) {
    switch (theirs.type()) {
        case Judge::value_t::array: return ours.is_array() && hold_the_same(ours, theirs);
        case Judge::value_t::object: return ours.is_object() && hold_the_same(ours, theirs);
        case Judge::value_t::string: return ours == theirs.get<std::string>();
        case Judge::value_t::boolean: return ours == theirs.get<bool>();
        case Judge::value_t::number_float: return ours == theirs.get<double>();
        case Judge::value_t::number_unsigned: return ours == theirs.get<std::uint64_t>();
        // The one agreed difference: the judge takes -0 for an integer.
        case Judge::value_t::number_integer: return ours == (theirs == 0 ? Value(-0.0) : theirs.get<std::int64_t>());
        default: return ours.is_null();
    }
}

// Knows only `end`, so that reading into it has to skip whatever `other` holds.
struct Skipper {
    bool end = false;
};
constexpr auto describe(Tag<Skipper>) {
    return record("Skipper", required("end", &Skipper::end));
}

bool is_skipped(const std::string& text) {
    // `end` comes after the skipped value, so a skip that stops too early or too late fails the
    // reading.
    return from_text<Skipper>(R"({"other":)" + text + R"(,"end":true})").has_value();
}

TEST(Judge, AgreesOnWhatValidDocumentsMeanAndOnWhatIsWritten) {
    Documents documents;
    for (int round = 0; round < 2'000; ++round) {
        const std::string text = documents.valid();
        const Value value = must(parse(text));

        ASSERT_TRUE(means_the_same(value, Judge::parse(text))) << text;
        // The judge reads what we wrote, so a mistake in writing cannot be hidden by the same
        // mistake in our reader.
        ASSERT_TRUE(means_the_same(value, Judge::parse(compact(value)))) << text;
        ASSERT_TRUE(means_the_same(value, Judge::parse(pretty(value)))) << text;
        ASSERT_TRUE(is_skipped(text)) << text;
    }
}

TEST(Judge, AgreesOnWhichDamagedDocumentsAreStillValid) {
    constexpr int rounds = 10'000;
    Documents documents;
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string text = documents.damaged();
        const auto value = parse(text);
        // With exceptions off, the judge returns a discarded value for invalid text instead of
        // throwing.
        const Judge verdict = Judge::parse(text, nullptr, false);

        ASSERT_EQ(value.has_value(), !verdict.is_discarded()) << text;
        ASSERT_TRUE(!value || means_the_same(*value, verdict)) << text;
        refused += value ? 0 : 1;
    }
    // More than 5,000 and fewer than 9,500 of the 10,000 must be refused; otherwise the agreement
    // would say little about one of the two outcomes.
    EXPECT_GT(refused, rounds / 2);
    EXPECT_LT(refused, rounds * 19 / 20);
}

TEST(Judge, AgreesOnWhichDamagedValuesCanBeSkipped) {
    Documents documents;
    for (int round = 0; round < 5'000; ++round) {
        const std::string text = documents.damaged();
        const std::string document = R"({"other":)" + text + R"(,"end":true})";
        // Skipping does not ask what a number or an escape stands for, which the judge does.
        const auto failure = test::outcome_of(parse(document));
        // Goes by the wording of our parser's messages, so a change there needs one here. A 9
        // inserted into E+21 gives E+921, which no double can hold: the judge refuses it, while a
        // skip does not look.
        if (failure.contains("hex escape") || failure.contains("out of range")) continue;

        ASSERT_EQ(is_skipped(text), Judge::accept(document)) << text;
    }
}

}  // namespace
}  // namespace tessolar::json

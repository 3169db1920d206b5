/*
 * Reads a merge answer in two steps: it takes the whole JSON value and finds the tag in it, then
 * lets the table of variants pick the reader for that outcome. An object carries the tag under a
 * key, an array as its first element. The outcome's own record description does the rest in both
 * forms.
 */
#include "engine/merge.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <ranges>
#include <string_view>
#include <tuple>

#include "base/format.h"
#include "base/text.h"
#include "json/read.h"

namespace tessolar::engine {
namespace {

constexpr std::string_view tag_key = "status";

Result<std::string> tag_of(const json::Value& answer) {
    if (!answer.is_object() && !answer.is_array())
        return fail(json::wrong_type(answer, "internally tagged enum Merge"));
    // An empty array has no first element, so it goes the way of an object and is asked for the
    // key.
    const json::Value* tag = answer.elements().empty() ? answer.find(tag_key) : &answer[0];
    if (tag == nullptr) return fail(json::missing_key(tag_key));
    if (!tag->is_string()) return fail(json::wrong_type(*tag, "variant identifier"));
    return tag->text();
}

/// Reads the elements that follow the tag as the array form of `Outcome`.
template <class Outcome>
Result<Outcome> from_elements(const json::Array& elements) {
    // The number of fields in the record's description, so a new field there is counted here too.
    constexpr std::size_t wanted = std::tuple_size_v<decltype(describe(json::Tag<Outcome>{}).fields)>;
    json::Array fields(elements.begin() + 1, elements.end());
    const std::size_t given = fields.size();
    // Extra elements are cut off so that a bad field is reported before a wrong length. Three
    // elements after the tag of a version mismatch leave two to read, and the error then says
    // three.
    fields.resize(std::min(given, wanted));

    auto outcome = json::from_value<Outcome>(fields);
    if (!outcome || given <= wanted) return outcome;
    return fail(json::wrong_length(
        given, wanted == 1 ? "1 element in sequence" : formatted("{} elements in sequence", wanted)));
}

template <class Outcome>
Result<void> read_as(const json::Value& answer, Merge& merge) {
    TRY_ASSIGN(merge,
               answer.is_array() ? from_elements<Outcome>(answer.elements()) : json::from_value<Outcome>(answer));
    return {};
}

struct Variant {
    std::string_view tag;
    Result<void> (*read)(const json::Value& answer, Merge& merge);
};

// Tags are compared exactly, and their order here is the order in which the error for an unknown
// one lists them.
constexpr std::array variants{
    Variant{"merged", read_as<Merged>},
    Variant{"needs_choice", read_as<NeedsChoice>},
    Variant{"version_mismatch", read_as<VersionMismatch>},
    Variant{"failed_check", read_as<FailedCheck>},
    Variant{"error", read_as<Error>},
};

std::string known_tags() {
    return formatted("one of `{}`", join(variants | std::views::transform(&Variant::tag), "`, `"));
}

}  // namespace

Result<void> read_into(json::Reader& reader, Merge& merge) {
    // The tag may come after other members, so the value is taken whole before a reader is chosen.
    TRY_ASSIGN(const json::Value answer, reader.take_value());
    TRY_ASSIGN(const std::string tag, tag_of(answer));
    for (const Variant& variant : variants) {
        if (variant.tag == tag) return variant.read(answer, merge);
    }
    return fail("unknown variant `{}`, expected {}", tag, known_tags());
}

}  // namespace tessolar::engine

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/path.h"
#include "base/result.h"
#include "json/reader.h"

namespace tessolar::json {

/// Reads a whole document as a `T`: a record, or anything else that a field can be (see json/record.h). It answers
/// all of it or one failure, such as "missing field `role` at line 9 column 1".
template <class T>
Result<T> from_text(std::string_view text);

/// Reads a whole document as a `T` while it arrives, holding little more of its text than the token in hand. Fails as
/// `from_text` does, and also when the pieces break off.
template <class T>
Result<T> from_pieces(const Pieces& pieces);

/// The same into a `T` that is already there, such as one that hands parts of the document on as they arrive.
template <class T>
Result<void> from_pieces_into(const Pieces& pieces, T& place);

/// Reads a `T` out of a parsed value. Failures are those of `from_text`, without a position.
template <class T>
Result<T> from_value(const Value& value);

/// Reads a whole document as it is. Of a repeated key the last value is kept. At most 127 arrays and objects nest.
Result<Value> parse(std::string_view text);

/// The failure for a value of a kind that does not belong where it stands.
std::string wrong_type(const Value& found, std::string_view expected);
/// The failure for an array of `length` elements that should have more or fewer.
std::string wrong_length(std::size_t length, std::string_view expected);
/// The failure for an object that lacks a member.
std::string missing_key(std::string_view key);

// One overload for each kind of field. A type that no field list can describe brings its own, in its own namespace.

Result<void> read_into(Reader& reader, std::string& text);
Result<void> read_into(Reader& reader, Path& path);
Result<void> read_into(Reader& reader, bool& boolean);
Result<void> read_into(Reader& reader, std::uint32_t& integer);
Result<void> read_into(Reader& reader, std::uint64_t& integer);
Result<void> read_into(Reader& reader, std::int64_t& integer);
Result<void> read_into(Reader& reader, Uint128& integer);
Result<void> read_into(Reader& reader, double& number);
Result<void> read_into(Reader& reader, Value& value);

template <class T>
Result<void> read_into(Reader& reader, std::optional<T>& maybe) {
    maybe.reset();
    TRY_ASSIGN(const bool is_null, reader.take_null());
    if (is_null) return {};
    return read_into(reader, maybe.emplace());
}

template <class T>
Result<void> read_into(Reader& reader, std::vector<T>& list) {
    list.clear();
    TRY(reader.open_array("a sequence"));
    while (true) {
        TRY_ASSIGN(const bool has_element, reader.next_element());
        if (!has_element) return {};
        TRY(read_into(reader, list.emplace_back()));
    }
}

template <class T, class Order>
Result<void> read_into(Reader& reader, std::map<std::string, T, Order>& map) {
    map.clear();
    TRY(reader.open_object("a map"));
    while (true) {
        TRY_ASSIGN(const auto key, reader.next_key());
        if (!key) return {};
        T& entry = map.insert_or_assign(map.end(), std::string(*key), T{})->second;
        TRY(reader.enter_member());
        TRY(read_into(reader, entry));
    }
}

namespace detail {

template <class Owner, class... Members>
Result<void> read_fields(Reader& reader, Owner& owner, const FieldList<Owner, Members...>& list,
                         const Field<Owner, Members>&... fields) {
    static_assert(sizeof...(fields) <= RecordCursor::max_fields);
    const std::array<FieldName, sizeof...(fields)> names{fields.name...};
    RecordCursor cursor(reader, list.name, names, list.others != nullptr ? &(owner.*list.others) : nullptr);

    Result<void> outcome = cursor.open();
    while (outcome) {
        TRY_ASSIGN(const auto due, cursor.next_field());
        if (!due) break;
        std::size_t index = 0;
        ((index++ == *due ? void(outcome = read_into(reader, owner.*fields.member)) : void()), ...);
    }
    return outcome;
}

/// The place that a document is read into, with its type erased so that the readers can stay in their own files.
struct Destination {
    void* place;
    Result<void> (*fill)(Reader& reader, void* place);
};

template <class T>
Destination destination(T& place) {
    return {&place, [](Reader& reader, void* erased) { return read_into(reader, *static_cast<T*>(erased)); }};
}

Result<void> read_text(std::string_view text, Destination destination);
Result<void> read_pieces(const Pieces& pieces, Destination destination);
Result<void> read_value(const Value& value, Destination destination);

}  // namespace detail

template <Record T>
Result<void> read_into(Reader& reader, T& record) {
    static constexpr auto list = describe(Tag<T>{});
    return std::apply([&](const auto&... fields) { return detail::read_fields(reader, record, list, fields...); },
                      list.fields);
}

template <class T>
Result<T> from_text(std::string_view text) {
    T result{};
    TRY(detail::read_text(text, detail::destination(result)));
    return result;
}

template <class T>
Result<T> from_pieces(const Pieces& pieces) {
    T result{};
    TRY(detail::read_pieces(pieces, detail::destination(result)));
    return result;
}

template <class T>
Result<void> from_pieces_into(const Pieces& pieces, T& place) {
    return detail::read_pieces(pieces, detail::destination(place));
}

template <class T>
Result<T> from_value(const Value& value) {
    T result{};
    TRY(detail::read_value(value, detail::destination(result)));
    return result;
}

}  // namespace tessolar::json

#pragma once

// A record is a struct and, right after it in the same namespace, one list of its fields:
//
//     struct Kept {
//         std::string fp;
//         std::optional<std::int64_t> number;
//         bool alone = false;
//     };
//     constexpr auto describe(json::Tag<Kept>) {
//         return json::record("Kept", json::required("fp", &Kept::fp), json::optional("number", &Kept::number),
//                             json::defaulted("alone", &Kept::alone));
//     }
//
// Reading (json/read.h), writing (json/write.h) and the conversion to a `Value` all follow from that list. Its order
// is the order in which keys are written, and the order of the array form, in which a record may also be given.
//
// A field is a `std::string`, `Path`, `bool`, `std::uint32_t`, `std::uint64_t`, `std::int64_t`,
// `Uint128`, `double`, `Value` or another record, or a `std::optional`, `std::vector` or `Map` of these.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/value.h"

namespace tessolar::json {

enum class Presence : std::uint8_t { required, optional, defaulted };

/// What the reader knows of a field, whatever its type.
struct FieldName {
    std::string_view key;
    Presence presence;
};

template <class Owner, class Member>
struct Field {
    FieldName name;
    Member Owner::* member;
    bool writes_none = true;

    /// Leaves the key out when the field is none, instead of writing null.
    [[nodiscard]] constexpr Field omitted_when_none() const { return {name, member, false}; }

    [[nodiscard]] constexpr bool is_written(const Owner& owner) const {
        if constexpr (requires { (owner.*member).has_value(); }) {
            return writes_none || (owner.*member).has_value();
        } else {
            return true;
        }
    }
};

template <class Owner, class... Members>
struct FieldList {
    std::string_view name;
    std::tuple<Field<Owner, Members>...> fields;
    Object Owner::* others = nullptr;

    /// Keeps the members that the list does not name, instead of skipping them, and writes them back after the
    /// named ones. Such a record has no array form.
    [[nodiscard]] constexpr FieldList keeping_others_in(Object Owner::* member) const { return {name, fields, member}; }

    /// Calls `visit(key, value)` for everything that `owner` is written with, in order.
    template <class Visit>
    void for_each_member(const Owner& owner, Visit visit) const {
        const auto visit_field = [&](const auto& field) {
            if (field.is_written(owner)) visit(field.name.key, owner.*field.member);
        };
        std::apply([&](const auto&... field) { (visit_field(field), ...); }, fields);
        if (others == nullptr) return;
        for (const auto& [key, value] : owner.*others) visit(key, value);
    }
};

/// A key that must be there.
template <class Owner, class Member>
constexpr Field<Owner, Member> required(std::string_view key, Member Owner::* member) {
    return {{key, Presence::required}, member};
}

/// A key that may be missing or null. The array form must still hold an element for it.
template <class Owner, class Member>
constexpr Field<Owner, std::optional<Member>> optional(std::string_view key, std::optional<Member> Owner::* member) {
    return {{key, Presence::optional}, member};
}

/// A key that may be missing, also at the end of the array form. The field then keeps its initial value.
template <class Owner, class Member>
constexpr Field<Owner, Member> defaulted(std::string_view key, Member Owner::* member) {
    return {{key, Presence::defaulted}, member};
}

/// The field list of a record, which reading failures call "struct `name`".
template <class Owner, class... Members>
constexpr FieldList<Owner, Members...> record(std::string_view name, Field<Owner, Members>... fields) {
    return {name, {fields...}};
}

template <Record T>
Value::Value(const T& record) : Value(Object{}) {
    describe(Tag<T>{}).for_each_member(record,
                                       [&](std::string_view key, const auto& field) { set(std::string(key), field); });
}

}  // namespace tessolar::json

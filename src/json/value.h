#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tessolar::json {

class Value;

using Array = std::vector<Value>;

/// An object whose members all hold a `T`, in the byte order of their keys.
template <class T>
using Map = std::map<std::string, T, std::less<>>;

using Object = Map<Value>;

/// Stands for the type `T` in the call that finds its field list (see json/record.h).
template <class T>
struct Tag {};

/// A struct with a field list.
template <class T>
concept Record = requires { describe(Tag<T>{}); };

/// An integer type that counts something, as opposed to a truth value or a character.
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

/// Any JSON value. It is built in one expression, from whatever has a JSON form:
///
///     json::Value answer = json::Object{{"number", 7}, {"note", maybe_note}, {"lost", vector_of_records}};
///
/// Looking into it never fails and never changes it; what is missing or of another kind reads as nothing:
///
///     if (message["type"] == "saved") saved(message["set"]["path"].text());
///     const auto delay = message["delay"].as_i64();
///     for (const auto& peer : message["peers"].elements()) ...
class Value {
public:
    Value() noexcept;
    Value(std::nullptr_t) noexcept;
    template <std::same_as<bool> T>
    Value(T boolean) noexcept : Value() {
        hold(boolean);
    }
    template <Integer T>
    Value(T integer) noexcept : Value() {
        hold(static_cast<std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>>(integer));
    }
    /// JSON has no infinity and no NaN: they become null.
    template <std::floating_point T>
    Value(T number) noexcept : Value() {
        hold(static_cast<double>(number));
    }
    Value(const char* text);
    Value(std::string_view text);
    Value(std::string text) noexcept;
    Value(Array elements) noexcept;
    Value(Object members) noexcept;

    /// None becomes null.
    template <class T>
    Value(const std::optional<T>& maybe) : Value(maybe ? Value(*maybe) : Value()) {}
    template <class T>
    Value(const std::vector<T>& list) : Value(Array(list.begin(), list.end())) {}
    template <class T, class Order>
    Value(const std::map<std::string, T, Order>& map) : Value(Object(map.begin(), map.end())) {}
    /// An object with the record's fields, which like any object forgets their order. Defined in json/record.h.
    template <Record T>
    Value(const T& record);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    /// `other` may be a part of this value.
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    [[nodiscard]] bool is_null() const;
    [[nodiscard]] bool is_bool() const;
    [[nodiscard]] bool is_string() const;
    [[nodiscard]] bool is_array() const;
    [[nodiscard]] bool is_object() const;

    [[nodiscard]] std::optional<bool> as_bool() const;
    /// An integer that fits the type. A floating-point number never counts, not even 1.0.
    [[nodiscard]] std::optional<std::int64_t> as_i64() const;
    [[nodiscard]] std::optional<std::uint64_t> as_u64() const;
    /// Any number, integers included.
    [[nodiscard]] std::optional<double> as_f64() const;
    [[nodiscard]] std::optional<std::string> as_string() const;
    [[nodiscard]] const Array* as_array() const;
    [[nodiscard]] Array* as_array();
    [[nodiscard]] const Object* as_object() const;
    [[nodiscard]] Object* as_object();

    /// The string, array or object that this is; an empty one when it is anything else.
    [[nodiscard]] const std::string& text() const;
    [[nodiscard]] const Array& elements() const;
    [[nodiscard]] const Object& members() const;

    /// The member or element; null when there is none. To change a member, use `set`.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](std::size_t index) const;

    /// These two tell a missing member from one that holds null.
    [[nodiscard]] const Value* find(std::string_view key) const;
    [[nodiscard]] bool contains(std::string_view key) const;

    /// Adds or replaces a member. A value that is no object becomes an empty one first.
    void set(std::string key, Value member);
    /// Appends an element. A value that is no array becomes an empty one first.
    void push_back(Value element);
    /// Removes a member and returns it; null when there is none.
    Value take(std::string_view key);

    /// Integers are equal whatever type they came from; an integer never equals a floating-point number.
    friend bool operator==(const Value& left, const Value& right) { return left.equals(right); }

    /// Prints the compact form.
    friend std::ostream& operator<<(std::ostream& stream, const Value& value) { return value.print(stream); }

private:
    void hold(bool boolean) noexcept;
    void hold(std::int64_t integer) noexcept;
    void hold(std::uint64_t integer) noexcept;
    void hold(double number) noexcept;
    [[nodiscard]] bool equals(const Value& other) const;
    std::ostream& print(std::ostream& stream) const;

    /// Only negative integers are held as signed, so that every integer has one form.
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object> held_;
};

}  // namespace tessolar::json

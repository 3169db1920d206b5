/*
 * Holds one JSON value in a variant and answers questions about it from the alternative that is
 * active. The `hold` overloads settle which alternative a number goes into, and equality and the
 * `as_` methods rely on that choice. Lookups go through `members` and `elements`, which fall back
 * to a shared empty container, so they can be chained without checking the kind first. `set`,
 * `push_back` and `take` change the value in place.
 */
#include "json/value.h"

#include <cmath>
#include <ostream>
#include <utility>

#include "json/write.h"

namespace tessolar::json {
namespace {

/// The `T` that `held` points to, or else an empty one that lives as long as the program.
template <class T>
const T& or_empty(const T* held) {
    // One object for each `T`, shared by all callers; it is const because a change would show up
    // in every later miss.
    static const T empty;
    return held != nullptr ? *held : empty;
}

template <class T>
std::optional<T> copy_of(const T* held) {
    return held != nullptr ? std::optional<T>(*held) : std::nullopt;
}

}  // namespace

Value::Value() noexcept = default;
Value::Value(std::nullptr_t) noexcept {}
// `text` must not be null, since a std::string is built from it.
Value::Value(const char* text) : Value(std::string(text)) {}
Value::Value(std::string_view text) : Value(std::string(text)) {}
Value::Value(std::string text) noexcept : held_(std::move(text)) {}
Value::Value(Array elements) noexcept : held_(std::move(elements)) {}
Value::Value(Object members) noexcept : held_(std::move(members)) {}
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    // The copy is complete before anything here is dropped, so `other` may lie inside this value,
    // and a copy that throws leaves this value as it was.
    return *this = Value(other);
}

Value& Value::operator=(Value&& other) noexcept {
    // Moved aside first, because dropping what this value holds may destroy `other`.
    auto incoming = std::move(other.held_);
    held_ = std::move(incoming);
    return *this;
}

void Value::hold(bool boolean) noexcept {
    held_ = boolean;
}
void Value::hold(std::uint64_t integer) noexcept {
    held_ = integer;
}

void Value::hold(std::int64_t integer) noexcept {
    // An integer of zero or more goes in as unsigned, so that 7 from an `int` equals 7 from an
    // unsigned type; the variant would otherwise compare them as different kinds.
    if (integer < 0) {
        held_ = integer;
    } else {
        held_ = static_cast<std::uint64_t>(integer);
    }
}

void Value::hold(double number) noexcept {
    // The constructor has already made this value null, and an infinity or NaN leaves it so.
    if (std::isfinite(number)) held_ = number;
}

bool Value::is_null() const {
    return std::holds_alternative<std::monostate>(held_);
}
bool Value::is_bool() const {
    return std::holds_alternative<bool>(held_);
}
bool Value::is_string() const {
    return std::holds_alternative<std::string>(held_);
}
bool Value::is_array() const {
    return std::holds_alternative<Array>(held_);
}
bool Value::is_object() const {
    return std::holds_alternative<Object>(held_);
}

std::optional<bool> Value::as_bool() const {
    return copy_of(std::get_if<bool>(&held_));
}
std::optional<std::uint64_t> Value::as_u64() const {
    return copy_of(std::get_if<std::uint64_t>(&held_));
}

std::optional<std::int64_t> Value::as_i64() const {
    // An unsigned number counts up to 2^63 - 1. From 2^63 on, the lookup below finds no signed
    // integer either, and the answer is none.
    if (const auto natural = as_u64(); natural && std::in_range<std::int64_t>(*natural)) {
        return static_cast<std::int64_t>(*natural);
    }
    return copy_of(std::get_if<std::int64_t>(&held_));
}

std::optional<double> Value::as_f64() const {
    // Integers beyond 2^53 may be rounded here, as a double cannot hold them all.
    if (const auto natural = as_u64()) return static_cast<double>(*natural);
    if (const auto negative = as_i64()) return static_cast<double>(*negative);
    return copy_of(std::get_if<double>(&held_));
}

std::optional<std::string> Value::as_string() const {
    return copy_of(std::get_if<std::string>(&held_));
}
const Array* Value::as_array() const {
    return std::get_if<Array>(&held_);
}
Array* Value::as_array() {
    return std::get_if<Array>(&held_);
}
const Object* Value::as_object() const {
    return std::get_if<Object>(&held_);
}
Object* Value::as_object() {
    return std::get_if<Object>(&held_);
}

const std::string& Value::text() const {
    return or_empty(std::get_if<std::string>(&held_));
}
const Array& Value::elements() const {
    return or_empty(as_array());
}
const Object& Value::members() const {
    return or_empty(as_object());
}

const Value& Value::operator[](std::string_view key) const {
    return or_empty(find(key));
}

const Value& Value::operator[](std::size_t index) const {
    // Anything but an array has no elements, so every index is out of range and reads as null.
    return or_empty(index < elements().size() ? &elements()[index] : nullptr);
}

const Value* Value::find(std::string_view key) const {
    // For a value that is no object, both calls of `members` return the same empty map, so the
    // iterators may be compared.
    const auto found = members().find(key);
    return found != members().end() ? &found->second : nullptr;
}

bool Value::contains(std::string_view key) const {
    return find(key) != nullptr;
}

// Both arguments are taken by value, so a member copied from this very value survives the
// replacement of `held_`.
void Value::set(std::string key, Value member) {
    if (!is_object()) held_ = Object{};
    std::get<Object>(held_).insert_or_assign(std::move(key), std::move(member));
}

void Value::push_back(Value element) {
    if (!is_array()) held_ = Array{};
    std::get<Array>(held_).push_back(std::move(element));
}

Value Value::take(std::string_view key) {
    // Needed before the next two steps: std::get throws on a value that is no object, and
    // extracting the end iterator is undefined.
    if (!contains(key)) return {};
    auto& object = std::get<Object>(held_);
    // The node leaves the map with its value, which is moved into the result before the node is
    // destroyed.
    return std::move(object.extract(object.find(key)).mapped());
}

bool Value::equals(const Value& other) const {
    // The variant compares the active alternative first, then the content, so 1 and 1.0 differ.
    return held_ == other.held_;
}

std::ostream& Value::print(std::ostream& stream) const {
    return stream << compact(*this);
}

}  // namespace tessolar::json

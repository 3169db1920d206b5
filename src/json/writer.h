#pragma once

// What the templates of json/write.h stand on. Code outside src/json has no need of it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/path.h"
#include "base/result.h"
#include "json/record.h"
#include "json/uint128.h"
#include "json/value.h"

namespace tessolar::json {

/// Builds the text of one document, whole or handed on in pieces.
class Writer {
public:
    enum class Layout : std::uint8_t { compact, pretty };
    /// Takes the next piece of the text.
    using Sink = std::function<void(std::string_view)>;

    explicit Writer(Layout layout) : layout_(layout) {}
    /// Hands the text to `sink` a piece at a time, as it grows, so that a large document is never held whole.
    Writer(Layout layout, Sink sink) : layout_(layout), sink_(std::move(sink)) {}

    template <class T>
    void write(const T& thing) {
        if constexpr (Record<T>) {
            open('{');
            describe(Tag<T>{}).for_each_member(thing,
                                               [&](const auto& key, const auto& field) { write_member(key, field); });
            close('}');
        } else if constexpr (requires { write_json(*this, thing); }) {
            // A type that no field list can describe brings its own, in its own namespace.
            write_json(*this, thing);
        } else if constexpr (std::is_convertible_v<T, std::string_view> && !std::is_null_pointer_v<T>) {
            write_string(thing);
        } else {
            write_value(thing);
        }
    }

    template <class T>
    void write(const std::optional<T>& maybe) {
        maybe ? write(*maybe) : write_value(nullptr);
    }

    template <class T>
    void write(std::span<const T> list) {
        write_array([&](const auto& element) {
            for (const T& each : list) element(each);
        });
    }

    template <class T>
    void write(const std::vector<T>& list) {
        write(std::span<const T>(list));
    }

    template <class T, class Order>
    void write(const std::map<std::string, T, Order>& map) {
        write_object([&](const auto& member) {
            for (const auto& [key, value] : map) member(key, value);
        });
    }

    /// Writes an object member by member: `each_member` is handed a function that takes a key and its value.
    template <class EachMember>
    void write_object(EachMember&& each_member) {
        open('{');
        std::forward<EachMember>(each_member)(
            [&](std::string_view key, const auto& value) { write_member(key, value); });
        close('}');
    }

    /// Writes an array element by element: `each_element` is handed a function that takes an element.
    template <class EachElement>
    void write_array(EachElement&& each_element) {
        open('[');
        std::forward<EachElement>(each_element)([&](const auto& element) {
            begin_entry();
            write(element);
        });
        close(']');
    }

    /// For a type whose content could not all be had: the text is not the document, and `exact_text` and
    /// `finish_exact` answer `why`. The first failure counts.
    void fail_with(std::string why);

    void write(const Path& path);
    void write(const Uint128& integer);

    /// The text, with U+FFFD for whatever was not valid Unicode. Only for what cannot fail to be written.
    std::string text() &&;
    /// The text, unless writing failed or a path in it was not valid Unicode and would so read back as another path.
    Result<std::string> exact_text() &&;
    /// Hands the sink the rest of the text, and fails as `exact_text` does.
    Result<void> finish_exact() &&;

private:
    template <class T>
    void write_member(std::string_view key, const T& value) {
        begin_member(key);
        write(value);
    }

    void write_value(const Value& value);
    void write_string(std::string_view text);
    void write_escape(char byte);
    void open(char bracket);
    void close(char bracket);
    void begin_entry();
    void begin_member(std::string_view key);
    void break_line();
    void hand_on_full_piece();
    [[nodiscard]] Result<void> check_exact() const;

    Layout layout_;
    Sink sink_;
    std::string text_;
    std::size_t depth_ = 0;
    bool just_opened_ = false;
    bool altered_a_path_ = false;
    std::optional<std::string> failure_;
};

}  // namespace tessolar::json

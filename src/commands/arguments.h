#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "base/identifier.h"
#include "base/result.h"
#include "json/value.h"

namespace tessolar::commands {

/// One key of a command's arguments, and the type that its work is handed.
template <class T>
struct Argument {
    std::string_view key;
    bool is_id = false;
};

constexpr Argument<std::string> text(std::string_view key) {
    return {key};
}
/// A text that has to pass `check_id`, because it ends up in paths and addresses.
constexpr Argument<std::string> id(std::string_view key) {
    return {key, true};
}
constexpr Argument<bool> flag(std::string_view key) {
    return {key};
}
/// These two may be missing or null.
constexpr Argument<std::optional<std::string>> optional_text(std::string_view key) {
    return {key};
}
constexpr Argument<std::optional<bool>> optional_flag(std::string_view key) {
    return {key};
}
/// Must be there, and may be anything, null included.
constexpr Argument<json::Value> any_value(std::string_view key) {
    return {key};
}

template <class... Types>
using Arguments = std::tuple<Argument<Types>...>;

/// A command's arguments, in the order in which they are decoded and handed over.
template <class... Types>
constexpr Arguments<Types...> takes(Argument<Types>... arguments) {
    return {arguments...};
}

/// A command's name with the object that it was invoked with.
struct Invocation {
    std::string command;
    json::Value arguments;
};

/// Defined for the types of the arguments above.
template <class T>
Result<> decode_argument(const Invocation& invocation, std::string_view key, T& value);

/// Decodes every argument, then checks the identifiers. The first failure is the answer.
template <class... Types>
Result<std::tuple<Types...>> decode_arguments(const Invocation& invocation, const Argument<Types>&... arguments) {
    Result<> outcome;
    [[maybe_unused]] const auto decode = [&]<class T>(const Argument<T>& argument, T& value) {
        if (outcome) outcome = decode_argument(invocation, argument.key, value);
    };
    [[maybe_unused]] const auto check = [&]<class T>(const Argument<T>& argument, const T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (outcome && argument.is_id) outcome = check_id(value);
        }
    };

    std::tuple<Types...> values;
    std::apply([&](Types&... value) { (decode(arguments, value), ...); }, values);
    std::apply([&](const Types&... value) { (check(arguments, value), ...); }, values);
    TRY(std::move(outcome));
    return values;
}

}  // namespace tessolar::commands

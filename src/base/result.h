#pragma once

#include <expected>
#include <string>
#include <utility>

#include "base/format.h"

namespace tessolar {

/// A value, or the reason why there is none: by default a sentence for the user. It cannot be dropped by accident;
/// where a failure really does not matter, say so with `std::ignore =`.
template <class T = void, class E = std::string>
struct [[nodiscard]] Result : std::expected<T, E> {
    using std::expected<T, E>::expected;
};

/// A failure with a text: `return fail("Sign in first.");`
inline std::unexpected<std::string> fail(std::string text) {
    return std::unexpected(std::move(text));
}

/// A failure with a formatted text: `return fail("Could not read {}: {}", path, reason);`
template <class First, class... Rest>
std::unexpected<std::string> fail(Pattern<First, Rest...> pattern, const First& first, const Rest&... rest) {
    return fail(formatted(pattern, first, rest...));
}

}  // namespace tessolar

/// Returns the failure of a result from the enclosing function. An error type that converts to the function's own is
/// converted on the way.
#define TRY(...)                                                 \
    do {                                                         \
        if (auto&& tried_ = (__VA_ARGS__); !tried_) {            \
            return ::std::unexpected(std::move(tried_).error()); \
        }                                                        \
    } while (false)

/// As `TRY`, and hands the value to a declaration or a variable: `TRY_ASSIGN(const auto state, read_state(folder));`
#define TRY_ASSIGN(target, ...) TESSOLAR_TRY_ASSIGN(TESSOLAR_JOIN(tried_, __LINE__), target, __VA_ARGS__)

#define TESSOLAR_TRY_ASSIGN(tried, target, ...)                     \
    auto tried = (__VA_ARGS__);                                     \
    if (!tried) return ::std::unexpected(std::move(tried).error()); \
    target = *std::move(tried)

#define TESSOLAR_JOIN(a, b) TESSOLAR_JOIN_EXPANDED(a, b)
#define TESSOLAR_JOIN_EXPANDED(a, b) a##b

#pragma once

#include <fmt/core.h>

#include <string>
#include <type_traits>

#include "base/path.h"

namespace tessolar {
namespace detail {

template <class T>
using Printed = std::conditional_t<std::is_same_v<T, Path>, std::string, const T&>;

template <class T>
Printed<T> printed(const T& value) {
    if constexpr (std::is_same_v<T, Path>) {
        return to_text(value);
    } else {
        return value;
    }
}

std::string format_arguments(fmt::string_view pattern, fmt::format_args arguments);

template <class... Args>
std::string format_printed(fmt::string_view pattern, const Args&... arguments) {
    return format_arguments(pattern, fmt::make_format_args(arguments...));
}

}  // namespace detail

/// A format string that is checked against its arguments while compiling.
template <class... Args>
using Pattern = fmt::format_string<detail::Printed<Args>...>;

/// `fmt::format` that also takes paths, and whose machinery is compiled once rather than in every file.
template <class... Args>
std::string formatted(Pattern<Args...> pattern, const Args&... arguments) {
    return detail::format_printed(pattern, detail::printed(arguments)...);
}

}  // namespace tessolar

#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

#include "base/result.h"

namespace tessolar::test {

template <class E>
std::string error_text(const E& error) {
    if constexpr (std::is_constructible_v<std::string, E>) {
        return std::string(error);
    } else if constexpr (requires { std::string(error.text); }) {
        return error.text;
    } else {
        return testing::PrintToString(error);
    }
}

/// The value of a result that has to be a success; a failure ends the test with its text.
template <class T, class E>
T must(Result<T, E> result) {
    if (!result) throw std::runtime_error("unexpected failure: " + error_text(result.error()));
    if constexpr (!std::is_void_v<T>) return *std::move(result);
}

/// The error of a result that has to be a failure; a success ends the test.
template <class T, class E>
E failure_of(Result<T, E> result) {
    if (result) throw std::runtime_error("unexpected success");
    return std::move(result).error();
}

}  // namespace tessolar::test

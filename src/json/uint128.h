#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessolar::json {

/// An unsigned 128-bit field. It can be stored and compared, which is all that a file time needs; not every
/// compiler has such an integer.
class Uint128 {
public:
    constexpr Uint128(std::uint64_t number = 0) : low_(number) {}

    /// The number that a run of decimal digits spells; none when it is 2^128 or more.
    static std::optional<Uint128> from_digits(std::string_view digits);

    [[nodiscard]] std::string digits() const;

    friend bool operator==(const Uint128&, const Uint128&) = default;

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_;
};

}  // namespace tessolar::json

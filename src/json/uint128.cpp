/*
 * Converts a number held in two 64-bit words from and to decimal, one digit a step: reading
 * multiplies by ten and adds the digit, printing divides by ten and keeps the remainder.
 */
#include "json/uint128.h"

namespace tessolar::json {
namespace {

// The lower word is worked on in halves, so that no step overflows 64 bits.
constexpr int half_bits = 32;
constexpr std::uint64_t half_mask = 0xFFFF'FFFF;

}  // namespace

// Expects nothing but '0' to '9', which is not checked here. An empty run gives zero.
std::optional<Uint128> Uint128::from_digits(std::string_view digits) {
    Uint128 number;
    for (const char digit : digits) {
        const std::uint64_t lower = (number.low_ & half_mask) * 10 + static_cast<std::uint64_t>(digit - '0');
        const std::uint64_t upper = (number.low_ >> half_bits) * 10 + (lower >> half_bits);
        const std::uint64_t carry = upper >> half_bits;
        // Tested before multiplying, because the product would wrap around silently. The carry is
        // at most 9.
        if (number.high_ > (UINT64_MAX - carry) / 10) return std::nullopt;
        number.high_ = number.high_ * 10 + carry;
        number.low_ = (upper << half_bits) | (lower & half_mask);
    }
    return number;
}

std::string Uint128::digits() const {
    std::string last_digits;
    std::uint64_t high = high_;
    std::uint64_t low = low_;
    while (high != 0) {
        // Long division, the remainder of each part going on top of the next. For 2^64, `upper` is
        // 2^32 and `lower` is 6 * 2^32: the digit is 6, and `low` becomes 1844674407370955161.
        const std::uint64_t upper = ((high % 10) << half_bits) | (low >> half_bits);
        const std::uint64_t lower = ((upper % 10) << half_bits) | (low & half_mask);
        last_digits.insert(0, 1, static_cast<char>('0' + lower % 10));
        high /= 10;
        low = ((upper / 10) << half_bits) | (lower / 10);
    }
    return std::to_string(low) + last_digits;
}

}  // namespace tessolar::json

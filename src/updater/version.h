#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessolar::updater {

/// A semantic version, ordered by precedence.
class Version {
public:
    /// Reads "1.2.3", "1.2.3-rc.1" or "1.2.3+build", with or without a "v" in front.
    [[nodiscard]] static std::optional<Version> parse(std::string_view text);

    std::strong_ordering operator<=>(const Version& other) const;
    bool operator==(const Version&) const = default;

private:
    std::array<std::uint64_t, 3> numbers_{};
    std::vector<std::string> pre_release_;
};

}  // namespace tessolar::updater

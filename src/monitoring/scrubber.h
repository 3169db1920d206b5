#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace tessolar::monitoring {

/// Takes what is personal out of reports: paths, e-mail addresses, the names of music files, the device token and the
/// computer's name. Callable from any thread.
class Scrubber {
public:
    /// What stands in for a text that cannot be masked: one that is not UTF-8, or is absurdly long.
    static constexpr std::string_view dropped_text = "[dropped]";

    explicit Scrubber(std::string token_prefix);
    ~Scrubber();

    /// Takes time in proportion to the text's length, whatever it holds.
    [[nodiscard]] std::string scrub_text(std::string_view text) const;
    /// Every string in it; keys stay.
    [[nodiscard]] json::Value scrub_value(const json::Value& value) const;
    [[nodiscard]] json::Value scrub_breadcrumb(json::Value breadcrumb) const;
    [[nodiscard]] json::Value scrub_event(json::Value event) const;

private:
    class Mask;

    /// Compiled when they are first needed, which in most runs is after start-up.
    [[nodiscard]] const std::vector<Mask>& scrub_patterns() const;

    std::string token_prefix_;
    mutable std::once_flag compiled_;
    mutable std::vector<Mask> masks_;
};

}  // namespace tessolar::monitoring

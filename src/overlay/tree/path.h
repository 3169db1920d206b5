#pragma once

// Live's elements have no ids, so one is known by the way to it from Live's window.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "os/element_tree.h"

namespace tessolar::overlay {

using os::ControlType;

/// One child of an element.
struct PathStep {
    ControlType control_type = ControlType::unknown;
    std::string key_name;
    /// How many earlier children have the same type and key name. A peer may send any unsigned 32-bit number.
    std::int64_t ordinal = 0;

    auto operator<=>(const PathStep&) const = default;

    [[nodiscard]] bool is(ControlType type, std::string_view name) const {
        return control_type == type && key_name == name;
    }
    [[nodiscard]] bool is_row() const {
        return control_type == ControlType::tree_item || control_type == ControlType::data_item;
    }
    [[nodiscard]] bool is_track_headers() const { return is(ControlType::tree, "Track Headers"); }
    [[nodiscard]] bool is_arrangement() const { return key_name == "Arrangement"; }
};

/// Empty for the window itself.
using ElementPath = std::vector<PathStep>;

constexpr std::size_t longest_path = 14;

[[nodiscard]] ElementPath path_to_child(ElementPath parent, PathStep child);

/// Live appends an element's state to its name: "Bass, Armed, Solo". This is the name without it.
[[nodiscard]] std::string_view without_state(std::string_view name);

/// The part of a name that a step goes by: short, and for a row without its state.
[[nodiscard]] std::string element_key_name(ControlType control_type, std::string_view name);

}  // namespace tessolar::overlay

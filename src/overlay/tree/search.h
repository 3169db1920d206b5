#pragma once

// Finding an element by the name that Live shows on it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "overlay/tree/context.h"

namespace tessolar::overlay {

/// An element that is shown.
struct FoundElement {
    ElementPath path;
    std::string name;
    ScreenRect rect;
    ScreenRect visible;  ///< The part of `rect` inside the container in which it was found.

    [[nodiscard]] ControlType control_type() const {
        return path.empty() ? ControlType::unknown : path.back().control_type;
    }
    [[nodiscard]] bool is_group(std::string_view named) const {
        return control_type() == ControlType::group && name == named;
    }
};

using FoundElements = std::vector<FoundElement>;

/// The children of the element at `parent` that lie mostly inside the container, in order.
[[nodiscard]] FoundElements elements_within(UiaContext& ui, const ElementPath& parent, const ScreenRect& container);

enum class SearchVerdict : std::uint8_t { weak, strong, no_match };

/// A predicate refers to the text that it was made with.
using SearchPredicate = std::function<SearchVerdict(const FoundElement&)>;

[[nodiscard]] SearchPredicate match_track_header(std::string_view track, ControlType row_type);
[[nodiscard]] SearchPredicate match_device_group(std::string_view device);
/// A control of the mixer or of a device. Its label and the group around it may have the same name.
[[nodiscard]] SearchPredicate match_control(std::string_view control);

/// The best match among what is shown of `start`, down to `depth` levels below it. Two equally good ones give none:
/// no mark is better than a mark in the wrong place.
[[nodiscard]] std::optional<FoundElement> find_elements_bfs(UiaContext& ui, const FoundElement& start, int depth,
                                                            const SearchPredicate& predicate);

}  // namespace tessolar::overlay

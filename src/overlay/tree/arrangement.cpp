/*
 * Works out which rectangle beside the track headers is the lane, and how x maps to bars in it.
 * The headers have to be found first, since the lane is measured from them and the search for
 * markers needs both. The ruler is a straight line through the lowest and the highest bar readable
 * in the lane.
 */
#include "overlay/tree/arrangement.h"

#include <algorithm>

#include "base/text.h"

namespace tessolar::overlay {
namespace {

struct BarLabel {
    double bar = 0;
    double x = 0;
};

/// A marker's name is its bar's number, followed by a state.
std::optional<std::uint32_t> bar_number(std::string_view name) {
    auto number = without_state(name);
    // Equal lengths mean that no state was cut off, so the name is not a marker's.
    if (number.size() == name.size()) return std::nullopt;
    if (number.starts_with('+')) number.remove_prefix(1);
    return parse_number<std::uint32_t>(number);
}

std::vector<BarLabel> bar_labels(const ElementRecords& children, const ScreenRect& lane, const ScreenRect& headers) {
    // A marker whose bar begins out of sight is cut off at the lane's edge, which is not where its bar is.
    constexpr std::int64_t edge_margin = 10;

    std::vector<BarLabel> labels;
    for (const auto& child : children) {
        const bool is_marker = child.step.control_type == ControlType::group && child.rect.height >= headers.height;
        if (!is_marker || child.rect.x <= lane.x + edge_margin || child.rect.x >= lane.right()) continue;
        if (const auto bar = bar_number(child.name)) {
            labels.push_back({static_cast<double>(*bar), static_cast<double>(child.rect.x)});
        }
    }
    return labels;
}

}  // namespace

const ElementRecord* find_track_headers(const ElementRecords& children) {
    const auto found = std::ranges::find_if(
        children, [](const ElementRecord& child) { return child.step.is_track_headers() && !child.rect.is_empty(); });
    return found == children.end() ? nullptr : &*found;
}

ScreenRect lane_beside(const ScreenRect& headers, const ScreenRect& arrangement) {
    const auto left_gap = std::max<std::int64_t>(std::int64_t{headers.x} - arrangement.x, 0);
    const auto right_gap = arrangement.right() - headers.right();
    if (left_gap == 0 && right_gap == 0) return arrangement;

    // With an Arrangement from 0 to 1000 and headers from 800 to 1000, the gaps are 800 and 0, and
    // the lane runs from 0 to 800. Equal gaps choose the left side.
    const std::int64_t start = right_gap > left_gap ? headers.right() : arrangement.x;
    return ScreenRect::from_edges(start, arrangement.y, start + std::max(left_gap, right_gap), arrangement.bottom());
}

std::optional<BarRuler> fit_bar_ruler(const ElementRecords& children, const ScreenRect& lane,
                                      const ScreenRect& headers) {
    const auto labels = bar_labels(children, lane, headers);
    if (labels.empty()) return std::nullopt;

    const auto [first, last] = std::ranges::minmax_element(labels, {}, &BarLabel::bar);
    // A single bar, or bars that do not grow to the right, give no ruler. The scale is therefore
    // above 0, and bar_at can divide by it.
    if (first->bar >= last->bar || first->x >= last->x) return std::nullopt;
    const double scale = (last->x - first->x) / (last->bar - first->bar);
    // Bar 5 at x 300 and bar 9 at x 500 give a scale of 50 and an origin of 300 - 4 * 50 = 100.
    return BarRuler{.origin = first->x - (first->bar - 1) * scale, .scale = scale};
}

}  // namespace tessolar::overlay

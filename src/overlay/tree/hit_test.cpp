/*
 * Walks down from the window's root through the children under the point, smallest first, and
 * answers with the deepest element that is small enough. On the way it also prepares a lane anchor
 * where the point is level with the Arrangement's track headers, and falls back on it when the
 * walk hits nothing. The reading mode is passed to each listing of children, but finding the root
 * may still ask Live. The resulting path and fractions are what the placing code resolves on the
 * other computer.
 */
#include "overlay/tree/hit_test.h"

#include <algorithm>
#include <utility>

#include "overlay/tree/arrangement.h"

namespace tessolar::overlay {
namespace {

constexpr int most_visits = 40;
constexpr int deepest_row = 3;
// Keeps an element hit on its left edge from having an x of 0, which is reserved for lane anchors.
constexpr double least_element_x = 0.001;

struct Hit {
    ElementPath path;
    ScreenRect rect;
};

/// The row that begins last at or above that height.
const ElementRecord* nearest_row_above(const ElementRecords& children, std::int32_t y) {
    const ElementRecord* nearest = nullptr;
    for (const auto& child : children) {
        if (!child.step.is_row() || child.rect.height <= 0 || child.rect.y > y) continue;
        // Of rows that begin at the same height the last one wins.
        if (nearest == nullptr || child.rect.y >= nearest->rect.y) nearest = &child;
    }
    return nearest;
}

// Serves a single run: the count of visits and the lane anchor are shared by all levels of the
// walk and are not reset.
class HitTest {
public:
    HitTest(UiaContext& ui, ScreenPoint point, Reading reading) : ui_(ui), point_(point), reading_(reading) {}

    std::optional<PointerAnchor> run() {
        const auto root = ui_.element_at_path({});
        if (!root) return std::nullopt;
        auto hit = walk_under_point({}, *root);
        if (!hit) return lane_anchor_;

        auto at = fraction_of(hit->rect, point_);
        at.x = std::max(at.x, least_element_x);
        return PointerAnchor{.path = std::move(hit->path), .at = at};
    }

private:
    std::optional<Hit> walk_under_point(const ElementPath& path, os::Element& element) {
        if (path.size() >= longest_path) return std::nullopt;
        const auto children = ui_.children_or_cached(path, element, reading_);
        const auto* const headers = track_headers_beside_point(path, children);

        for (const auto* const candidate : candidates(children, headers)) {
            // The count covers the whole walk, not one level. Once it is used up no further
            // candidate is tried, but those already being tried can still be hits themselves on
            // the way back up.
            if (visits_++ >= most_visits) return std::nullopt;
            if (auto hit = try_candidate(path_to_child(path, candidate->step), *candidate)) return hit;
        }
        // Set after the candidates, so a deeper level comes first and an outer one does not
        // overwrite it.
        if (headers != nullptr && !lane_anchor_) lane_anchor_ = anchor_in_lane(path, children, *headers);
        return std::nullopt;
    }

    std::optional<Hit> try_candidate(ElementPath path, const ElementRecord& candidate) {
        // Children go first, so a hit deep inside wins over the candidate that holds it.
        if (auto hit = walk_under_point(path, *candidate.element)) return hit;
        // A group's tracks are its children but lie below it, so the walk has not come by them.
        if (candidate.step.control_type == ControlType::tree) {
            auto row = row_at_height(path, candidate.element);
            // The row was chosen by height alone, so it still has to contain the point's x.
            if (row && row->rect.contains(point_) && is_small_enough(row->rect)) return row;
        }
        if (is_small_enough(candidate.rect)) return Hit{std::move(path), candidate.rect};
        return std::nullopt;
    }

    /// A place in something larger says no more than the place in its pane does.
    [[nodiscard]] bool is_small_enough(const ScreenRect& rect) const {
        // In a window of 2000 by 1000, an element may cover up to 400,000 square pixels.
        return rect.area() <= ui_.window_rect().area() / 5;
    }

    [[nodiscard]] const ElementRecord* track_headers_beside_point(const ElementPath& path,
                                                                  const ElementRecords& children) const {
        if (path.empty() || !path.back().is_arrangement()) return nullptr;
        const auto* const headers = find_track_headers(children);
        return headers != nullptr && headers->rect.spans_height(point_.y) ? headers : nullptr;
    }

    /// The children under the point, smallest first, without the bar markers that run through all lanes.
    [[nodiscard]] std::vector<const ElementRecord*> candidates(const ElementRecords& children,
                                                               const ElementRecord* headers) const {
        std::vector<const ElementRecord*> under_point;
        for (const auto& child : children) {
            // Such a marker starts left of the headers and is at least as tall as they are. Left
            // in, it could be taken as the hit in place of the lane.
            const bool crosses_lanes =
                headers != nullptr && child.rect.x < headers->rect.x && child.rect.height >= headers->rect.height;
            if (child.rect.contains(point_) && !crosses_lanes) under_point.push_back(&child);
        }
        std::ranges::stable_sort(under_point, {}, [](const ElementRecord* child) { return child->rect.area(); });
        return under_point;
    }

    // Looks for the row level with the point, whatever its x. With the point at y 150, a group at
    // 100 to 120 and the next row at 200, the group is nearest above but does not reach 150, so
    // its children are searched; a track at 120 to 160 is then the answer. It gives up after three
    // levels or when no row begins above the point.
    std::optional<Hit> row_at_height(ElementPath path, std::shared_ptr<os::Element> parent) {
        for (int level = 0; level < deepest_row; ++level) {
            const auto children = ui_.children_or_cached(path, *parent, reading_);
            const auto* const row = nearest_row_above(children, point_.y);
            if (row == nullptr) break;
            path.push_back(row->step);
            if (row->rect.spans_height(point_.y)) return Hit{std::move(path), row->rect};
            parent = row->element;
        }
        return std::nullopt;
    }

    std::optional<PointerAnchor> anchor_in_lane(const ElementPath& arrangement, const ElementRecords& children,
                                                const ElementRecord& headers) {
        // The walk came here through the parent's children, so their list, which has this
        // rectangle, has already been read.
        const auto whole = ui_.cached_rect_at_path(arrangement);
        if (!whole) return std::nullopt;
        const auto lane = lane_beside(headers.rect, *whole);
        if (!lane.contains(point_)) return std::nullopt;

        const Hit all_rows{path_to_child(arrangement, headers.step), headers.rect};
        // Where no row is level with the point, below the last track for instance, the tree of
        // headers stands in for it.
        auto row = row_at_height(all_rows.path, headers.element).value_or(all_rows);
        const auto ruler = fit_bar_ruler(children, lane, headers.rect);
        // The y is a fraction of the row's height, while lane_x and the bar are measured in the
        // lane beside it. With bar 1 at x 100 and 50 pixels a bar, a point at x 325 is at bar 5.5.
        return PointerAnchor{
            .path = std::move(row.path),
            .at = {0, fraction_of(row.rect, point_).y},
            .lane_x = fraction_of(lane, point_).x,
            .bar = ruler ? std::optional(ruler->bar_at(point_.x)) : std::nullopt,
        };
    }

    UiaContext& ui_;
    ScreenPoint point_;
    Reading reading_;
    int visits_ = 0;
    /// The answer if no element is hit anywhere.
    std::optional<PointerAnchor> lane_anchor_;
};

}  // namespace

std::optional<PointerAnchor> locate_pointer_anchor(UiaContext& ui, ScreenPoint point, Reading reading) {
    return HitTest(ui, point, reading).run();
}

}  // namespace tessolar::overlay

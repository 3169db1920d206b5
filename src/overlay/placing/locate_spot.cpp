/*
 * Turns a follow target into a rectangle relative to the corner of Live's window. A clicked path
 * is resolved to one in our own window; a spot is searched for by name, with one search per kind,
 * which yields a path and the area that must show it. In both cases the element's position is then
 * read afresh and cut to the window. No answer at any stage means that nothing is marked.
 */
#include "overlay/placing/locate_spot.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "overlay/tree/resolve.h"
#include "overlay/tree/search.h"

namespace tessolar::overlay {
namespace {

/// An element, and what it has to lie in to count as shown.
struct Candidate {
    ElementPath path;
    ScreenRect container;
};

using MaybeCandidate = std::optional<Candidate>;

// Gives "in track Bass, scene 2 Verse", or "in track Bass, scene 2" when the scene has no name.
std::string slot_label(std::string_view track, const Scene& scene) {
    if (scene.name.empty()) return formatted("in track {}, scene {}", track, scene.number);
    return formatted("in track {}, scene {} {}", track, scene.number, scene.name);
}

/// Slots that are scrolled away lie behind the track headers and the mixer.
bool is_covered(const ScreenRect& slot, const ElementRecords& pane_children) {
    return std::ranges::any_of(pane_children, [&](const ElementRecord& child) {
        const auto type = child.step.control_type;
        // An overlap of any size counts as covered.
        return (type == ControlType::tree || type == ControlType::group) && intersection(slot, child.rect);
    });
}

/// One search for each kind of spot, by the names that Live shows.
class SpotSearch {
public:
    SpotSearch(UiaContext& ui, const PeerSpot& spot, LayerView view)
        : ui_(ui), spot_(spot), view_(view), top_(elements_within(ui, {}, ui.window_rect())) {}

    MaybeCandidate operator()(const TrackSpot& /*track*/) const { return find_track_header(); }

    MaybeCandidate operator()(const ClipSpot& clip) const {
        auto slot = view_ == LayerView::session && clip.scene ? find_slot(clip.clip, *clip.scene) : std::nullopt;
        // A clip whose slot is not found, or cannot be seen, is marked at its track's header, as
        // is one in any view but the Session.
        return slot ? slot : find_track_header();
    }

    MaybeCandidate operator()(const DeviceSpot& wanted) const {
        const auto* const detail = top_group("Device Detail");
        if (!spot_.mine || detail == nullptr) return std::nullopt;
        const auto device = find_elements_bfs(ui_, *detail, 3, match_device_group(wanted.device));
        if (!device) return std::nullopt;
        // A control has to show within its device's visible part, whereas the device itself is
        // measured against the whole detail pane.
        if (wanted.control) return find_below(*device, 2, match_control(*wanted.control));
        return Candidate{device->path, detail->visible};
    }

    MaybeCandidate operator()(const MixerSpot& wanted) const {
        auto panes = top_groups_except_arrangement();
        // The arrangement joins at the end, so the other panes are tried first, and it is left out
        // when that view is not shown.
        if (const auto* const arrangement = shown_arrangement()) panes.push_back(*arrangement);
        for (const auto& pane : panes) {
            for (const auto& strip : elements_within(ui_, pane.path, pane.visible)) {
                if (!strip.is_group(spot_.track)) continue;
                // A strip with the track's name but without the control does not end the search;
                // the next one is tried.
                if (auto control = find_below(strip, 1, match_control(wanted.control))) return control;
            }
        }
        return std::nullopt;
    }

    MaybeCandidate operator()(const TempoSpot& /*tempo*/) const {
        const auto* const control_bar = top_group("Control");
        return control_bar != nullptr ? find_below(*control_bar, 2, match_control("Tempo")) : std::nullopt;
    }

private:
    // The pointer leads into top_, so it must not outlive this object, nor may top_ change while
    // it is in use.
    [[nodiscard]] const FoundElement* top_group(std::string_view name) const {
        const auto found = std::ranges::find_if(top_, [&](const FoundElement& top) { return top.is_group(name); });
        return found == top_.end() ? nullptr : &*found;
    }

    [[nodiscard]] const FoundElement* shown_arrangement() const {
        return view_ == LayerView::arrangement ? top_group("Arrangement") : nullptr;
    }

    [[nodiscard]] FoundElements top_groups_except_arrangement() const {
        // A copy, so that callers can add to it and top_ keeps its full list.
        auto groups = top_;
        std::erase_if(groups, [](const FoundElement& top) {
            return top.control_type() != ControlType::group || top.is_group("Arrangement");
        });
        return groups;
    }

    [[nodiscard]] MaybeCandidate find_below(const FoundElement& start, int depth, const SearchPredicate& wanted) const {
        auto found = find_elements_bfs(ui_, start, depth, wanted);
        if (!found) return std::nullopt;
        // What the element was found in becomes its container, so one scrolled out of that part
        // does not count as shown.
        return Candidate{std::move(found->path), start.visible};
    }

    [[nodiscard]] MaybeCandidate find_track_header() const {
        // In any other view there is no header to mark, which also leaves a clip unmarked;
        // devices, mixer controls and the tempo do not depend on this.
        if (view_ == LayerView::other) return std::nullopt;
        if (const auto* const arrangement = shown_arrangement()) {
            // If the arrangement has no such header, the search goes on in the other panes, where
            // the rows have another type and lie directly in the tree.
            if (auto header = find_header_in(*arrangement, 3, ControlType::tree_item)) return header;
        }
        for (const auto& pane : top_groups_except_arrangement()) {
            if (auto header = find_header_in(pane, 1, ControlType::data_item)) return header;
        }
        return std::nullopt;
    }

    [[nodiscard]] MaybeCandidate find_header_in(const FoundElement& pane, int depth, ControlType row_type) const {
        for (const auto& tree : elements_within(ui_, pane.path, pane.visible)) {
            if (!tree.path.back().is_track_headers()) continue;
            if (auto header = find_below(tree, depth, match_track_header(spot_.track, row_type))) return header;
        }
        return std::nullopt;
    }

    /// The first slot of that name decides: when it cannot be seen, there is none.
    [[nodiscard]] MaybeCandidate find_slot(const std::string& clip, const Scene& scene) const {
        // For the clip "Intro" in scene 2 "Verse" of the track "Bass", the name has to start with
        // "Intro, " and end with ", in track Bass, scene 2 Verse"; anything may stand between. The
        // comma after the clip keeps "Intro 2" from matching.
        const auto is_the_slot = [start = clip + ", ", end = ", " + slot_label(spot_.track, scene)](const auto& child) {
            return child.step.control_type == ControlType::group && child.name.starts_with(start) &&
                   child.name.ends_with(end);
        };
        for (const auto& pane : top_groups_except_arrangement()) {
            // All the pane's children are needed, not just the tree, because is_covered checks the
            // slot against its neighbours too.
            const auto children = ui_.element_snapshots_at_path(pane.path);
            for (const auto& tree : children) {
                if (!tree.step.is_track_headers()) continue;
                const auto tree_path = path_to_child(pane.path, tree.step);
                const auto slots = ui_.children_at_path(tree_path, *tree.element);
                const auto slot = std::ranges::find_if(slots, is_the_slot);
                if (slot == slots.end()) continue;
                // This ends the search through the remaining panes as well, and the caller falls
                // back to the track header.
                if (is_covered(slot->rect, children) || !is_mostly_inside(slot->rect, pane.visible)) return {};
                return Candidate{path_to_child(tree_path, slot->step), pane.visible};
            }
        }
        return std::nullopt;
    }

    UiaContext& ui_;
    // Held by reference, so the spot has to outlive the search, which lasts for a single visit.
    const PeerSpot& spot_;
    LayerView view_;
    FoundElements top_;
};

/// The searches work on lists that may be seconds old, so Live is asked once more where the element is now.
std::optional<ScreenRect> current_rect_at(UiaContext& ui, const ElementPath& path) {
    const auto element = ui.element_at_path(path);
    return element ? element->current_rect() : std::nullopt;
}

// The click's path comes from the peer's window, so it is first matched to one in ours. The unused
// view gives both overloads the same shape, which lets one lambda serve either kind of target.
std::optional<ScreenRect> find_on_screen(UiaContext& ui, const ElementPath& clicked, LayerView /*view*/) {
    const auto path = resolve_peer_path(ui, clicked);
    return path ? current_rect_at(ui, *path) : std::nullopt;
}

std::optional<ScreenRect> find_on_screen(UiaContext& ui, const PeerSpot& spot, LayerView view) {
    const auto candidate = std::visit(SpotSearch(ui, spot, view), spot.kind);
    if (!candidate) return std::nullopt;
    const auto rect = current_rect_at(ui, candidate->path);
    // Checked against the fresh position, since the element may have scrolled out of its container
    // after the lists were read.
    return rect && is_mostly_inside(*rect, candidate->container) ? rect : std::nullopt;
}

}  // namespace

std::optional<ScreenRect> locate_peer_spot(UiaContext& ui, const FollowTarget& target, LayerView view) {
    const auto& window = ui.window_rect();
    const auto rect = std::visit([&](const auto& wanted) { return find_on_screen(ui, wanted, view); }, target);
    // An element partly outside the window keeps the part within it; one wholly outside gives no
    // mark.
    const auto shown = rect ? intersection(*rect, window) : std::nullopt;
    if (!shown) return std::nullopt;
    // With the window at x = -1920, an element at -1900 comes out at 20. The coordinates are
    // widened before the sign changes, so that negating the lowest value cannot overflow.
    return shown->moved_by(-std::int64_t{window.x}, -std::int64_t{window.y});
}

}  // namespace tessolar::overlay

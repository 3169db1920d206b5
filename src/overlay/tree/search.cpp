#include "overlay/tree/search.h"

#include <utility>

namespace tessolar::overlay {
namespace {

/// The bare name is a strong match, and the name followed by a state a weak one.
SearchPredicate match_named(std::string_view wanted, ControlType type) {
    return [=](const FoundElement& element) {
        const std::string_view name = element.name;
        if (element.control_type() != type || !name.starts_with(wanted)) return SearchVerdict::no_match;
        const auto rest = name.substr(wanted.size());
        if (rest.empty()) return SearchVerdict::strong;
        return rest.starts_with(", ") ? SearchVerdict::weak : SearchVerdict::no_match;
    };
}

}  // namespace

FoundElements elements_within(UiaContext& ui, const ElementPath& parent, const ScreenRect& container) {
    FoundElements found;
    for (auto& child : ui.element_snapshots_at_path(parent)) {
        if (!is_mostly_inside(child.rect, container)) continue;
        found.push_back({
            .path = path_to_child(parent, std::move(child.step)),
            .name = std::move(child.name),
            .rect = child.rect,
            .visible = intersection(child.rect, container).value_or(ScreenRect{}),
        });
    }
    return found;
}

SearchPredicate match_track_header(std::string_view track, ControlType row_type) {
    return match_named(track, row_type);
}

SearchPredicate match_device_group(std::string_view device) {
    return match_named(device, ControlType::group);
}

SearchPredicate match_control(std::string_view control) {
    return [=](const FoundElement& element) {
        const auto type = element.control_type();
        const bool is_control = type != ControlType::text && type != ControlType::group;
        if (!is_control || element.name != control) return SearchVerdict::no_match;
        return type == ControlType::slider ? SearchVerdict::strong : SearchVerdict::weak;
    };
}

std::optional<FoundElement> find_elements_bfs(UiaContext& ui, const FoundElement& start, int depth,
                                              const SearchPredicate& predicate) {
    FoundElements strong;
    FoundElements weak;
    FoundElements frontier{start};
    for (int level = 0; level < depth; ++level) {
        for (const auto& parent : std::exchange(frontier, {})) {
            for (auto& element : elements_within(ui, parent.path, start.visible)) {
                const auto verdict = predicate(element);
                if (verdict == SearchVerdict::strong) strong.push_back(element);
                if (verdict == SearchVerdict::weak) weak.push_back(element);
                frontier.push_back(std::move(element));
            }
        }
    }
    const auto& best = strong.empty() ? weak : strong;
    if (best.size() != 1) return std::nullopt;
    return best.front();
}

}  // namespace tessolar::overlay

#include "overlay/tree/resolve.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "base/unicode.h"

namespace tessolar::overlay {
namespace {

constexpr int most_misses = 2;

std::string loose_name(std::string_view name) {
    return to_lower(trim(without_state(name)));
}

bool is_anonymous_container(const PathStep& step) {
    return step.is(ControlType::custom, "") || step.is(ControlType::group, "") || step.is(ControlType::pane, "");
}

std::vector<const ElementRecord*> children_where(const ElementRecords& children, auto wanted) {
    std::vector<const ElementRecord*> chosen;
    for (const auto& child : children) {
        if (wanted(child.step)) chosen.push_back(&child);
    }
    return chosen;
}

/// The nameless child behind which the step may be found: the only one, or else the first that has it.
const ElementRecord* wrapper_leading_to(UiaContext& ui, const ElementPath& parent, const ElementRecords& children,
                                        const PathStep& step) {
    const auto wrappers = children_where(children, is_anonymous_container);
    if (wrappers.size() == 1) return wrappers.front();
    for (const auto* const wrapper : wrappers) {
        const auto wrapped = ui.children_at_path(path_to_child(parent, wrapper->step), *wrapper->element);
        if (match_step_tolerant(wrapped, step) != nullptr) return wrapper;
    }
    return nullptr;
}

void descend(ResolvedAnchor& reached, const ElementRecord& child) {
    if (reached.path.empty() || !reached.path.back().is_row()) {
        reached.clip = intersection(reached.clip, reached.rect).value_or(reached.clip);
        reached.container = reached.rect;
    }
    reached.path.push_back(child.step);
    reached.rect = child.rect;
}

std::optional<BarRuler> ruler_on_path(const UiaContext& ui, const ElementPath& path) {
    const auto tree = std::ranges::find(path, ControlType::tree, &PathStep::control_type);
    const ElementPath arrangement(path.begin(), tree);
    if (tree == path.end() || arrangement.empty() || !arrangement.back().is_arrangement()) return std::nullopt;

    const auto whole = ui.cached_rect_at_path(arrangement);
    const auto children = ui.cached_children(arrangement);
    const auto* const headers = find_track_headers(children);
    if (!whole || headers == nullptr) return std::nullopt;
    return fit_bar_ruler(children, lane_beside(headers->rect, *whole), headers->rect);
}

}  // namespace

const ElementRecord* match_step_tolerant(const ElementRecords& children, const PathStep& step) {
    const auto key_name = element_key_name(step.control_type, step.key_name);
    if (const auto* const exact = find_exact_child(children, {step.control_type, key_name, step.ordinal})) return exact;
    if (key_name.empty()) return nullptr;

    const auto namesakes = children_where(children, [&](const PathStep& child) { return child.key_name == key_name; });
    if (step.ordinal < std::ssize(namesakes)) return namesakes.at(static_cast<std::size_t>(step.ordinal));

    const auto loose = loose_name(key_name);
    const auto alike = children_where(children, [&](const auto& child) { return loose_name(child.key_name) == loose; });
    return !loose.empty() && alike.size() == 1 ? alike.front() : nullptr;
}

std::optional<ResolvedAnchor> resolve_anchor_path(UiaContext& ui, const ElementPath& peer_path) {
    auto element = ui.element_at_path({});
    if (!element) return std::nullopt;

    ResolvedAnchor reached{.rect = ui.window_rect(), .clip = ui.window_rect(), .container = ui.window_rect()};
    int misses = 0;
    auto step = peer_path.begin();
    while (step != peer_path.end()) {
        const auto children = ui.children_at_path(reached.path, *element);
        const auto* const match = match_step_tolerant(children, *step);
        if (match == nullptr && ++misses > most_misses) break;
        if (match == nullptr && is_anonymous_container(*step)) {
            ++step;
            continue;
        }

        const auto* const next = match != nullptr ? match : wrapper_leading_to(ui, reached.path, children, *step);
        if (next == nullptr || next->rect.is_empty()) break;
        descend(reached, *next);
        element = next->element;
        if (match != nullptr) {
            ++reached.matched;
            ++step;
        }
    }
    if (reached.matched == 0) return std::nullopt;

    reached.complete = step == peer_path.end();
    reached.ruler = ruler_on_path(ui, reached.path);
    return reached;
}

std::optional<ElementPath> resolve_peer_path(UiaContext& ui, const ElementPath& peer_path) {
    auto reached = resolve_anchor_path(ui, peer_path);
    if (!reached || !reached->complete || !intersection(reached->rect, reached->clip)) return std::nullopt;
    return std::move(reached->path);
}

}  // namespace tessolar::overlay

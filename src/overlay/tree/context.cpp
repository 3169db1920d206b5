/*
 * Walks the element tree by path and keeps each list of children it reads, under the path of their
 * parent. Lookups that may ask Live go through fresh_children, which reuses a list until its time
 * to live is over and then replaces it. Cached-only lookups take whatever list is there, expired
 * or not. The window has to be set by refresh_element_cache first, because the root is fetched for
 * it on first use.
 */
#include "overlay/tree/context.h"

#include <algorithm>
#include <utility>

namespace tessolar::overlay {
namespace {

// Longer than the longest time to live, so that expired lists stay around for cached-only
// searches.
constexpr Duration forget_after = 10s;

Duration time_to_live(Duration reading_took) {
    // A reading of 5 ms would give 100 ms and is raised to 300 ms; 50 ms gives 1 s; 200 ms would
    // give 4 s and is cut to 3 s.
    return std::clamp<Duration>(20 * reading_took, 300ms, 3s);
}

/// The rows of the Session's track headers count as data items, whichever of the two Live calls them.
bool rows_are_data_items(const ElementPath& parent) {
    if (parent.empty() || !parent.back().is_track_headers()) return false;
    const auto& pane = *std::ranges::find_if(parent, [](const PathStep& step) { return !step.key_name.empty(); });
    return pane.key_name != "Browser" && !pane.is_arrangement();
}

ElementRecords to_records(const ElementPath& parent, std::vector<os::ChildElement> children) {
    const bool retyped = rows_are_data_items(parent);
    std::map<PathStep, std::int64_t> namesakes;

    ElementRecords records;
    for (auto& child : children) {
        // Has to come before the step is built, since the type is part of the step that paths are
        // matched by.
        if (retyped && child.control_type == ControlType::tree_item) child.control_type = ControlType::data_item;
        PathStep step{child.control_type, element_key_name(child.control_type, child.name)};
        // The step is looked up before it has its ordinal, so three children with the same type
        // and key name share one counter and get 0, 1 and 2.
        step.ordinal = namesakes[step]++;
        records.push_back({std::move(step), std::move(child.name), std::move(child.element), child.rect});
    }
    return records;
}

}  // namespace

const ElementRecord* find_exact_child(const ElementRecords& children, const PathStep& step) {
    const auto found = std::ranges::find(children, step, &ElementRecord::step);
    return found == children.end() ? nullptr : &*found;
}

void UiaContext::refresh_element_cache(os::WindowId window, const ScreenRect& rect) {
    if (window == window_ && rect == window_rect_) {
        std::erase_if(child_cache_,
                      [&](const auto& list) { return clock_.since(list.second.read_at) >= forget_after; });
        return;
    }
    window_ = window;
    window_rect_ = rect;
    // The kept rectangles are screen positions, so a moved or resized window makes all of them
    // stale, and another window needs another root.
    root_.reset();
    child_cache_.clear();
}

std::shared_ptr<os::Element> UiaContext::element_at_path(const ElementPath& path) {
    if (!root_) root_ = tree_->root_of(window_);

    auto element = root_;
    ElementPath reached;
    for (const auto& step : path) {
        const auto* const child = element ? find_exact_child(fresh_children(reached, *element), step) : nullptr;
        if (child == nullptr) return nullptr;
        // Shares ownership of the element, which therefore outlives the list it came from if that
        // is replaced.
        element = child->element;
        reached.push_back(step);
    }
    return element;
}

ElementRecords UiaContext::element_snapshots_at_path(const ElementPath& path) {
    const auto element = element_at_path(path);
    return element ? children_at_path(path, *element) : ElementRecords{};
}

ElementRecords UiaContext::children_at_path(const ElementPath& path, os::Element& parent) {
    return fresh_children(path, parent);
}

ElementRecords UiaContext::children_or_cached(const ElementPath& path, os::Element& parent, Reading reading) {
    return reading == Reading::allowed ? children_at_path(path, parent) : cached_children(path);
}

ElementRecords UiaContext::cached_children(const ElementPath& path) const {
    const auto list = child_cache_.find(path);
    return list == child_cache_.end() ? ElementRecords{} : list->second.records;
}

std::optional<ScreenRect> UiaContext::cached_rect_at_path(const ElementPath& path) const {
    // The root is in no list of children, so its rectangle is not known here.
    if (path.empty()) return std::nullopt;
    const auto siblings = cached_children({path.begin(), path.end() - 1});
    const auto* const record = find_exact_child(siblings, path.back());
    if (record == nullptr) return std::nullopt;
    return record->rect;
}

// The reference points into the cache: it holds only until this path is read again or the cache is
// cleared, which is why the public methods return copies.
const ElementRecords& UiaContext::fresh_children(const ElementPath& path, os::Element& parent) {
    const auto cached = child_cache_.find(path);
    if (cached != child_cache_.end() && clock_.since(cached->second.read_at) < cached->second.time_to_live) {
        return cached->second.records;
    }
    const Instant start = clock_.steady_now();
    auto records = to_records(path, parent.find_all_children());
    auto& list = child_cache_[path];
    // The age counts from the end of the reading, so a slow answer does not use up its own time to
    // live.
    list = {std::move(records), clock_.steady_now(), time_to_live(clock_.since(start))};
    return list.records;
}

}  // namespace tessolar::overlay

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "os/element_tree.h"
#include "overlay/tree/geometry.h"
#include "overlay/tree/path.h"

namespace tessolar::overlay {

/// One child, as it was when its parent was read.
struct ElementRecord {
    PathStep step;
    std::string name;
    std::shared_ptr<os::Element> element;
    ScreenRect rect;
};

using ElementRecords = std::vector<ElementRecord>;

/// Null when there is none.
[[nodiscard]] const ElementRecord* find_exact_child(const ElementRecords& children, const PathStep& step);

/// Whether a search may ask Live, or has to do with what was read before, however old.
enum class Reading : bool { cached_only, allowed };

/// Live's window as all searches see it. Live answers on the thread that also draws it, so what it has said is kept,
/// and the slower it answers the longer. For one thread.
class UiaContext {
public:
    UiaContext(std::unique_ptr<os::ElementTree> tree, const Clock& clock) : tree_(std::move(tree)), clock_(clock) {}

    /// Names the window, before each round of searches. When it has moved, everything read before is forgotten.
    void refresh_element_cache(os::WindowId window, const ScreenRect& rect);
    [[nodiscard]] const ScreenRect& window_rect() const { return window_rect_; }

    /// Null when the path leads nowhere.
    [[nodiscard]] std::shared_ptr<os::Element> element_at_path(const ElementPath& path);
    /// The children of the element at the path; none when it leads nowhere.
    [[nodiscard]] ElementRecords element_snapshots_at_path(const ElementPath& path);

    // These two are for a caller that has the element at the path in hand.
    [[nodiscard]] ElementRecords children_at_path(const ElementPath& path, os::Element& parent);
    [[nodiscard]] ElementRecords children_or_cached(const ElementPath& path, os::Element& parent, Reading reading);

    // These two never ask Live.
    [[nodiscard]] ElementRecords cached_children(const ElementPath& path) const;
    [[nodiscard]] std::optional<ScreenRect> cached_rect_at_path(const ElementPath& path) const;

private:
    struct CachedChildList {
        ElementRecords records;
        Instant read_at;
        Duration time_to_live{};
    };

    const ElementRecords& fresh_children(const ElementPath& path, os::Element& parent);

    std::unique_ptr<os::ElementTree> tree_;
    const Clock& clock_;
    os::WindowId window_ = 0;
    ScreenRect window_rect_;
    std::shared_ptr<os::Element> root_;
    std::map<ElementPath, CachedChildList> child_cache_;
};

}  // namespace tessolar::overlay

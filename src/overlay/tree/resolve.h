#pragma once

// Following a peer's path through our own Live, whose tree may differ a little from theirs.

#include <cstddef>
#include <optional>

#include "overlay/tree/arrangement.h"
#include "overlay/tree/context.h"

namespace tessolar::overlay {

/// How far a peer's path could be followed.
struct ResolvedAnchor {
    ElementPath path;  ///< Our own path to the last element reached.
    ScreenRect rect;
    /// The part of the screen in which that element can be seen. Rows do not narrow it: their children lie below them.
    ScreenRect clip;
    /// Its nearest ancestor that is no row.
    ScreenRect container;
    /// Our ruler, when the path leads into the Arrangement's track headers.
    std::optional<BarRuler> ruler;
    std::size_t matched = 0;  ///< How many of the peer's steps have a counterpart here.
    bool complete = false;
};

/// The child that a peer's step means, if need be of another type, or with its name in another case or state; null
/// when there is none, or more than one.
[[nodiscard]] const ElementRecord* match_step_tolerant(const ElementRecords& children, const PathStep& step);

/// Gets past two nameless wrappers that only one side has. None when not one step matches.
[[nodiscard]] std::optional<ResolvedAnchor> resolve_anchor_path(UiaContext& ui, const ElementPath& peer_path);

/// Our own path to the very element, if it can be seen.
[[nodiscard]] std::optional<ElementPath> resolve_peer_path(UiaContext& ui, const ElementPath& peer_path);

}  // namespace tessolar::overlay

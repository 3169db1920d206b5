#pragma once

#include <span>
#include <vector>

#include "base/result.h"
#include "json/value.h"

/// The plug-in data that main has in a newer form than this copy's set, because it was carried into a shared version.
/// The entries are the engine's, and go back to it with every later check.
namespace tessolar::collab {

/// Empty when the file is missing or damaged; fails when it cannot be read just now.
Result<std::vector<json::Value>> read_carried_list(const Path& folder);

/// Appends the entries that are not listed yet, setting a damaged list aside first.
Result<> add_carried_losses(const Path& folder, std::span<const json::Value> entries);

/// For when the set has taken main's data in, so that nothing that the list says holds any more, damaged or not.
void remove_carried_list(const Path& folder);

}  // namespace tessolar::collab

/*
 * Keeps one list per project folder of the entries that carrying reported as stale, adding to it
 * without duplicates and removing it as a whole.
 */
#include "collab/share/carried_list.h"

#include <algorithm>
#include <tuple>

#include "collab/project/layout.h"
#include "collab/project/record_file.h"
#include "os/temporary.h"

namespace tessolar::collab {
namespace {

/// `n` tells several devices of one name on a track apart.
auto carried_item_key(const json::Value& entry) {
    // A missing n reads as 1, so an entry without it equals one that says 1.
    return std::tuple(entry["track"].text(), entry["format"].text(), entry["device"].text(),
                      entry["n"].as_i64().value_or(1));
}

}  // namespace

Result<std::vector<json::Value>> read_carried_list(const Path& folder) {
    return find_record_or_empty<json::Array>(layout::carried_file(folder));
}

Result<> add_carried_losses(const Path& folder, std::span<const json::Value> entries) {
    if (entries.empty()) return {};

    TRY_ASSIGN(auto list, record_to_change<json::Array>(layout::carried_file(folder)));
    for (const auto& entry : entries) {
        // Searches the list as it grows, so an entry that comes twice in one call is added once.
        if (std::ranges::find(list, carried_item_key(entry), carried_item_key) == list.end()) list.push_back(entry);
    }
    return write_record(layout::carried_file(folder), list);
}

void remove_carried_list(const Path& folder) {
    os::discard(layout::carried_file(folder));
}

}  // namespace tessolar::collab

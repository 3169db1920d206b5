#include "link/own_writes.h"

#include "os/file_system.h"

namespace tessolar::link {

void OwnWrites::record(const Path& set) {
    if (const auto mark = mark_of(set)) by_path_key_.lock()->insert_or_assign(path_key(set), *mark);
}

bool OwnWrites::holds(const Path& set) const {
    const auto mark = mark_of(set);
    const auto marks = by_path_key_.lock();
    const auto written = marks->find(path_key(set));
    return written != marks->end() && written->second == mark;
}

std::optional<OwnWrites::Mark> OwnWrites::mark_of(const Path& set) {
    const auto info = os::file_info(set);
    if (!info) return std::nullopt;
    return Mark{info->modified, info->size};
}

}  // namespace tessolar::link

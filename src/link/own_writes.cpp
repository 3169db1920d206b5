#include "link/own_writes.h"

#include <utility>

#include "os/file_mark.h"

namespace tessolar::link {

void OwnWrites::record(const Path& set, std::uint64_t hellos_so_far, std::string writer) {
    if (const auto mark = os::file_mark(set)) {
        by_path_key_.lock()->insert_or_assign(path_key(set), Written{*mark, hellos_so_far, std::move(writer)});
    }
}

bool OwnWrites::holds(const Path& set) const {
    return unchanged_write(set).has_value();
}

bool OwnWrites::awaits_loading(const Path& set, std::uint64_t hellos_so_far) const {
    const auto written = unchanged_write(set);
    return written && written->hellos_before == hellos_so_far;
}

std::optional<std::string> OwnWrites::written_over(const Path& set, std::uint64_t hellos_so_far) const {
    const auto written = recorded(set);
    if (!written || os::still_as_marked(set, written->mark)) return std::nullopt;
    if (written->hellos_before != hellos_so_far || written->writer.empty()) return std::nullopt;
    return written->writer;
}

std::optional<OwnWrites::Written> OwnWrites::unchanged_write(const Path& set) const {
    auto written = recorded(set);
    if (!written || !os::still_as_marked(set, written->mark)) return std::nullopt;
    return written;
}

std::optional<OwnWrites::Written> OwnWrites::recorded(const Path& set) const {
    const auto marks = by_path_key_.lock();
    const auto written = marks->find(path_key(set));
    if (written == marks->end()) return std::nullopt;
    return written->second;
}

}  // namespace tessolar::link

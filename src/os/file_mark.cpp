#include "os/file_mark.h"

#include "os/file_system.h"

namespace tessolar::os {

std::optional<FileMark> file_mark(const Path& file) {
    const auto info = file_info(file);
    if (!info || info->modified.time_since_epoch().count() < 0) return std::nullopt;
    return FileMark{.size = info->size, .modified_ns = info->modified_ns()};
}

bool still_as_marked(const Path& file, const std::optional<FileMark>& mark) {
    const auto now = file_mark(file);
    return mark && now && *now == *mark;
}

}  // namespace tessolar::os

#include "os/file_mark.h"

namespace tessolar::os {

std::optional<FileMark> file_mark(const Path& file) {
    const auto info = file_info(file);
    if (!info) return std::nullopt;
    return file_mark(*info);
}

std::optional<FileMark> file_mark(const FileInfo& info) {
    if (info.modified.time_since_epoch().count() < 0) return std::nullopt;
    return FileMark{.size = info.size, .modified_ns = info.modified_ns()};
}

bool still_as_marked(const Path& file, const std::optional<FileMark>& mark) {
    const auto now = file_mark(file);
    return mark && now && *now == *mark;
}

}  // namespace tessolar::os

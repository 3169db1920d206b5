#include "os/temporary.h"

#include <tuple>

#include "base/path.h"
#include "os/file_system.h"

namespace tessolar::os {
namespace {

void discard_file(const Path& path) {
    std::ignore = remove_file(path);
}

}  // namespace

Path with_suffix(Path path, std::string_view suffix) {
    path += to_path(suffix);
    return path;
}

void discard(const Path& path) {
    std::ignore = remove_tree(path);
}

Temporary Temporary::file(Path path) {
    return {std::move(path), discard_file};
}

Temporary Temporary::folder(Path path) {
    return {std::move(path), discard};
}

Temporary::~Temporary() {
    if (remove_ != nullptr) remove_(path_);
}

}  // namespace tessolar::os

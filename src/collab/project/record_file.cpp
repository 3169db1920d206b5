#include "collab/project/record_file.h"

#include <utility>

#include "os/file.h"

namespace tessolar::collab {

Result<std::string> read_text(const Path& file) {
    auto text = os::read_file(file);
    if (!text) return fail(unreadable(file, text.error()));
    return *std::move(text);
}

Result<std::optional<std::string>> read_text_if_present(const Path& file) {
    auto text = os::read_file(file);
    if (text) return *std::move(text);
    if (text.error().missing()) return std::nullopt;
    return fail(unreadable(file, text.error()));
}

}  // namespace tessolar::collab

/*
 * Reads a whole file into a string, passing a system error through `unreadable` to make the
 * failure's text.
 */
#include "collab/project/record_file.h"

#include <utility>

#include "os/file.h"

namespace tessolar::collab {

Result<std::string> read_text(const Path& file) {
    auto text = os::read_file(file);
    if (!text) return fail(unreadable(file, text.error()));
    return *std::move(text);
}

}  // namespace tessolar::collab

/*
 * Makes and removes the folders in which tests work, and offers short file helpers that end the
 * test on failure instead of answering an error.
 */
#include "os/support/temp_folder.h"

#include "base/random.h"
#include "base/support/results.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/system_folders.h"
#include "os/temporary.h"

namespace tessolar::test {

TempFolder::TempFolder() {
    // Resolved first, so that path() does not go through a link that leads to the temporary
    // folder.
    const auto parent = must(os::real_path(os::system_folders().temporary));
    // The random part keeps tests that run side by side apart.
    path_ = parent / to_path("tessolar é" + random_id().substr(0, 12));
    must(os::create_folder(path_));
}

TempFolder::~TempFolder() {
    os::discard(path_);
}

Path TempFolder::operator/(std::string_view relative) const {
    return path_ / to_path(relative).make_preferred();
}

Path put_file(const Path& file, std::string_view bytes) {
    must(os::create_folders(file.parent_path()));
    must(os::write_file(file, bytes));
    return file;
}

std::string contents_of(const Path& file) {
    return must(os::read_file(file));
}

std::vector<std::string> names_in(const Path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : must(os::list_folder(folder))) names.push_back(entry.name);
    return names;
}

}  // namespace tessolar::test

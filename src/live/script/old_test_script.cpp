/*
 * Looks through a folder of scripts for one old script folder and deletes it. Both removers use
 * the same search and the same deletion, which logs a failure. Only the one for several folders
 * also logs a success.
 */
#include "live/script/old_test_script.h"

#include "base/diagnostics.h"
#include "os/file_system.h"

namespace tessolar::live {
namespace {

bool remove_script(const Path& script) {
    const auto removed = os::remove_tree(script);
    if (!removed) diagnose("[install] could not remove the old test script {}: {}", script, removed.error().text);
    return removed.has_value();
}

}  // namespace

std::optional<Path> find_old_test_script(const Path& folder) {
    // Found by listing, because Windows would also open a folder whose name differs in case.
    for (const auto& entry : os::list_folder(folder).value_or(std::vector<os::FolderEntry>{})) {
        // The name must match exactly, so `tes_solar` is passed over, and so is a plain file
        // called `Tes_Solar`. A folder that cannot be listed counts as empty.
        if (entry.name == "Tes_Solar" && entry.kind == os::FileKind::folder) return entry.path;
    }
    return std::nullopt;
}

void remove_library_test_script(const Path& folder) {
    if (const auto script = find_old_test_script(folder)) remove_script(*script);
}

void remove_old_test_scripts(const std::vector<Path>& folders) {
    for (const auto& folder : folders) {
        const auto script = find_old_test_script(folder);
        if (script && remove_script(*script)) diagnose("[install] removed the old test script {}", *script);
    }
}

}  // namespace tessolar::live

/*
 * Installs the script by gathering a full copy in a staging folder and then swapping it for the
 * installed one. The bundled files go in first, then the user's config.json, and only then is the
 * old folder removed and the staging folder renamed to its place. If the old folder cannot be
 * removed, the staged files are copied over it instead. A step that fails ends the install and
 * leaves the staging folder for the next one.
 */
#include "live/script/files.h"

#include "live/script/folders.h"
#include "live/script/old_test_script.h"
#include "os/atomic_write.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::live {
namespace {

constexpr std::string_view config_name = "config.json";

// Applied at every level of the tree. Since config.json is skipped, copying a tree never
// overwrites the user's settings, and `carry_config` has to move them separately.
bool is_part_of_script(std::string_view name) {
    return name != "__pycache__" && name != config_name && !name.ends_with(".pyc");
}

// Merges into a destination that exists: files of the same name are replaced, others stay. The
// first failure ends the copy with part of the tree in place.
Result<> copy_script_tree(const Path& source, const Path& destination) {
    TRY(os::ensure_folder(destination));
    const auto entries = os::list_folder(source);
    if (!entries) return fail("Could not read {}: {}", source, entries.error().text);

    for (const auto& entry : *entries) {
        if (!is_part_of_script(entry.name)) continue;
        const Path target = destination / entry.path.filename();
        if (entry.kind == os::FileKind::folder) {
            TRY(copy_script_tree(entry.path, target));
        } else if (const auto copied = os::copy_file(entry.path, target); !copied) {
            return fail("Could not copy {}: {}", entry.path, copied.error().text);
        }
    }
    return {};
}

/// Clears what a failed install left behind, except its config.json, which may be the only one.
void clear_staging(const Path& staging) {
    if (!os::is_plain_folder(staging)) return os::discard(staging);
    for (const auto& entry : os::list_folder(staging).value_or(std::vector<os::FolderEntry>{})) {
        if (entry.name != config_name) os::discard(entry.path);
    }
}

/// Copies a folder's config.json, if it has one, so that the copy is either whole or not there.
Result<> carry_config(const Path& from, const Path& to) {
    const auto copy = [&]() -> Result<void, os::Error> {
        const auto config = os::file_info(from / config_name);
        if (!config && !config.error().missing()) return std::unexpected(config.error());
        // Without a config.json in `from`, the one in `to` is left as it is. That is how a copy
        // kept in staging by a failed install survives when the installed folder has none.
        if (!config || config->kind != os::FileKind::file) return {};

        const auto unfinished = os::Temporary::file(os::temporary_beside(to / config_name, ".tmp"));
        TRY(os::copy_file(from / config_name, unfinished.path()));
        return os::commit_file(unfinished.path(), to / config_name);
    };
    if (const auto copied = copy(); !copied) return fail("Could not keep config.json: {}", copied.error().text);
    return {};
}

/// For an old script that cannot be removed because Live holds some of it open. The attempt took everything else.
Result<> copy_over(const Path& staging, const Path& installed) {
    // Staging may hold the only config.json by now, as the failed removal can have taken the
    // installed one. So it is carried back first, and staging is discarded only after all copies
    // have succeeded.
    if (!os::is_file(installed / config_name)) TRY(carry_config(staging, installed));
    TRY(copy_script_tree(staging, installed));
    os::discard(staging);
    return {};
}

Result<> put_in_place(const Path& staging, const Path& installed) {
    if (!os::remove_tree(installed)) return copy_over(staging, installed);
    // If this fails, the old script is already gone, and staging keeps the new one together with
    // config.json.
    const auto renamed = os::rename_path(staging, installed);
    if (!renamed) return fail("Could not install the script: {}", renamed.error().text);
    return {};
}

}  // namespace

Result<Installation> install_script_files(const Path& bundled, const Path& library) {
    if (!os::is_folder(library)) return Installation::needs_folder;
    if (!holds_script(bundled)) return fail("The Tessolar script is missing from this app. Reinstall Tessolar.");

    const Path installed = installed_script_dir(library);
    const Path staging = staging_script_dir(library);
    clear_staging(staging);
    TRY(copy_script_tree(bundled, staging));
    TRY(carry_config(installed, staging));
    TRY(put_in_place(staging, installed));
    // Comes last, so a failed install leaves the old test script where it was.
    remove_library_test_script(remote_scripts_dir(library));
    return Installation::done;
}

}  // namespace tessolar::live

/*
 * Takes an offered update from download to launch. The signature is checked in both steps, against
 * a comment built from the update's version and this platform, so a correctly signed installer of
 * another version does not pass.
 */
#include "updater/installer.h"

#include "base/path.h"
#include "config/config.h"
#include "os/file_system.h"
#include "os/private_folder.h"
#include "os/process.h"
#include "os/temporary.h"
#include "updater/signature.h"

namespace tessolar::updater {

namespace {

/// The installer shows its progress, asks nothing, and starts the application when it is done.
constexpr const char* passive_mode = "/passive";

Result<void, os::Error> make_fresh_folder(const Path& folder) {
    TRY(os::create_folders(folder.parent_path()));
    // Clears what an earlier attempt left, so that the private folder starts empty.
    TRY(os::remove_tree(folder));
    return os::create_private_folder(folder);
}

Result<> verify(const Path& installer, const Update& update, std::string_view public_key) {
    return verify_file_signature(installer, update.signature, public_key, installer_comment(update));
}

}  // namespace

Result<Path> fetch_installer(const Releases& releases, const Update& update, std::string_view public_key,
                             const Path& folder) {
    if (const auto made = make_fresh_folder(folder); !made) return fail(made.error().text);
    // Each early return below lets `made` remove the folder with whatever was downloaded; only
    // `keep` after the verification lets it stay.
    auto made = os::Temporary::folder(folder);

    auto installer = folder / to_path(formatted("{}-update{}", config::app_name, os::program_suffix));
    TRY(releases.download(update, installer));
    TRY(verify(installer, update, public_key));
    made.keep();
    return installer;
}

Result<> start_installer(const Path& installer, const Update& update, std::string_view public_key) {
    TRY(verify(installer, update, public_key));
    const auto runnable = os::make_runnable(installer);
    // When the file could not be made runnable, that error is carried on and nothing is started.
    const auto started = runnable ? os::start_detached({.program = installer, .arguments = {passive_mode}}) : runnable;
    if (!started) return fail("Could not start the installer: {}", started.error().text);
    return {};
}

}  // namespace tessolar::updater

#include "updater/installer.h"

#include "base/path.h"
#include "config/config.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/private_folder.h"
#include "os/process.h"
#include "os/temporary.h"
#include "updater/signature.h"

namespace tessolar::updater {

namespace {

/// The installer shows its progress, asks nothing, and starts the application when it is done.
constexpr const char* passive_mode = "/passive";

Result<void, os::Error> store_and_start(std::string_view bytes, const Path& folder) {
    TRY(os::create_folders(folder.parent_path()));
    TRY(os::remove_tree(folder));
    TRY(os::create_private_folder(folder));
    auto made = os::Temporary::folder(folder);

    const auto program = folder / to_path(formatted("{}-update{}", config::app_name, os::program_suffix));
    TRY(os::write_file(program, bytes));
    TRY(os::make_runnable(program));
    TRY(os::start_detached({.program = program, .arguments = {passive_mode}}));
    made.keep();
    return {};
}

}  // namespace

Result<> start_installer(std::string_view bytes, std::string_view signature, std::string_view public_key,
                         const std::filesystem::path& folder) {
    TRY(verify_signature(bytes, signature, public_key));
    const auto started = store_and_start(bytes, folder);
    if (!started) return fail("Could not start the installer: {}", started.error().text);
    return {};
}

}  // namespace tessolar::updater

#include "os/places.h"

#include "base/path.h"
#include "os/environment.h"
#include "os/system_folders.h"

namespace tessolar::os {

std::optional<Path> folder_from_variable(std::string_view name) {
    auto folder = to_path(environment_variable(name).value_or(""));
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

Path music_folder(const Places& places) {
    return places.profile / "Music" / "Tessolar";
}

Places discover_places(std::string_view identifier, std::string_view product_name) {
    const auto system = system_folders();
    const auto our_folder_in = [&](const std::optional<Path>& folder) {
        return folder ? *folder / to_path(identifier) : system.temporary / to_path(product_name);
    };
    const auto profile = folder_from_variable("USERPROFILE").value_or(system.home.value_or(system.temporary));
    const auto program = program_path().value_or(Path());

    return {
        .profile = profile,
        .documents = system.documents.value_or(profile / "Documents"),
        .config = our_folder_in(system.config),
        .data = our_folder_in(system.data),
        .local_data = our_folder_in(system.local_data),
        .roaming = folder_from_variable("APPDATA").value_or(system.roaming.value_or(profile / "AppData" / "Roaming")),
        .program_data = folder_from_variable("ProgramData").value_or(system.program_data),
        .program_files_x86 = folder_from_variable("ProgramFiles(x86)").value_or(system.program_files_x86),
        .temporary = system.temporary,
        .program = program,
        .program_folder = program.parent_path(),
        .computer_name = environment_variable("COMPUTERNAME").value_or(""),
    };
}

}  // namespace tessolar::os

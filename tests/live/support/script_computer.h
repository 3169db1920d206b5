#pragma once

#include "base/format.h"
#include "live/script/folders.h"
#include "live/script/installer.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {

inline void write_script(const Path& folder, std::string_view version) {
    put_file(folder / "__init__.py", "");
    put_file(folder / "protocol.py", formatted("SCRIPT_VERSION = '{}'\n", version));
}

/// A computer with a User Library, whose program comes with version 0.5.10 of the script.
struct ScriptComputer {
    ScriptComputer() {
        write_script(bundled, "0.5.10");
        put_file(library / "Presets" / "Lead.adv", "");
    }

    TempFolder home;
    const os::Places places{.documents = home.path() / "Documents",
                            .roaming = home.path() / "Roaming",
                            .program_data = home.path() / "ProgramData",
                            .program_folder = home.path() / "Tessolar"};
    settings::Store settings{home.path() / "config"};
    live::ScriptInstaller installer{places, settings};

    const Path bundled = places.program_folder / "live-script" / "Tessolar";
    const Path library = places.documents / "Ableton" / "User Library";
    const Path installed = library / "Remote Scripts" / "Tessolar";
    const Path staging = library / "Remote Scripts" / "Tessolar.installing";
};

}  // namespace tessolar::test

#pragma once

#include <string>
#include <string_view>

#include "base/support/locations.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {

inline std::string installer_bytes() {
    return contents_of(built_program("test-installer"));
}

/// A file that minisign has made: "release.pub", and the installer's signatures "release.minisig", "legacy.minisig"
/// (the same key, the older algorithm) and "other.minisig" (the key of "other.pub").
inline std::string minisign_file(std::string_view name) {
    return contents_of(built_program("test-installer").parent_path() / "signed" / name);
}

}  // namespace tessolar::test

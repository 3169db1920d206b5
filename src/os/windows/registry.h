#pragma once

#include <optional>
#include <string>

#include "os/windows/win32.h"

namespace tessolar::os {

/// A text value of the registry, with the variables in it expanded; none when it is missing, of another type or
/// longer than a path may be. `flags` may choose a view, such as RRF_SUBKEY_WOW6432KEY.
[[nodiscard]] std::optional<std::string> registry_text(HKEY root, const wchar_t* key, const wchar_t* name,
                                                       DWORD flags = 0);

}  // namespace tessolar::os

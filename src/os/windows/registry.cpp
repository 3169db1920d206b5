#include "os/windows/registry.h"

#include <array>

namespace tessolar::os {

std::optional<std::string> registry_text(HKEY root, const wchar_t* key, const wchar_t* name, DWORD flags) {
    std::array<wchar_t, 1024> text{};
    DWORD size = sizeof text;
    if (RegGetValueW(root, key, name, RRF_RT_REG_SZ | flags, nullptr, text.data(), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return from_wide(text.data());
}

}  // namespace tessolar::os

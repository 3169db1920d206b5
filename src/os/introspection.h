#pragma once

// The running program and its system, as a crash report describes them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace tessolar::os {

/// The program or one of its libraries, as it lies in memory.
struct LoadedModule {
    std::filesystem::path file;
    std::uint64_t start = 0;
    std::uint64_t size = 0;
    /// The bytes that name this very build: the build id on Linux, the GUID of the debug file on Windows. May be empty.
    std::string build_id{};
    /// How often the debug file was rewritten under that GUID; 0 on Linux.
    std::uint32_t age = 0;
};

/// The program comes first.
[[nodiscard]] std::vector<LoadedModule> loaded_modules();

/// Such as "10.0.22631"; empty when the system does not tell.
[[nodiscard]] std::string system_version();

/// The processor that this program was built for.
#if defined(__aarch64__) || defined(_M_ARM64)
inline constexpr std::string_view architecture = "aarch64";
#else
inline constexpr std::string_view architecture = "x86_64";
#endif

/// A type's name as it is written in the code.
[[nodiscard]] std::string type_name(const std::type_info& type);

}  // namespace tessolar::os

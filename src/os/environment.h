#pragma once

// What the process was started with. Only a `main` and src/os ask; modules are handed the answers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/path.h"
#include "base/result.h"
#include "os/error.h"

namespace tessolar::os {

#ifdef _WIN32
inline constexpr bool on_windows = true;
#else
inline constexpr bool on_windows = false;
#endif

/// What the file name of a program ends with.
inline constexpr std::string_view program_suffix = on_windows ? ".exe" : "";

struct Variable {
    std::string name;
    std::string value;
};

/// The variable's value, which may be empty; none when it is unset or not valid Unicode.
[[nodiscard]] std::optional<std::string> environment_variable(std::string_view name);

/// Every variable of this process.
[[nodiscard]] std::vector<Variable> environment_variables();

/// Sets a variable, or removes it when there is no value. Not safe once other threads run.
void set_environment_variable(std::string_view name, std::optional<std::string_view> value);

/// The command line as UTF-8, the program first. Windows is asked itself, because `argv` loses letters there.
[[nodiscard]] std::vector<std::string> launch_arguments(int argc, const char* const* argv);

/// The running program's file.
Result<Path, Error> program_path();

[[nodiscard]] std::uint32_t process_id();

}  // namespace tessolar::os

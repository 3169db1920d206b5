/*
 * Reads and changes the environment of this process and tells its arguments, program file and id.
 */
#include "os/environment.h"

#include <unistd.h>

#include <cstdlib>

#include "base/unicode.h"
#include "os/file_system.h"

namespace tessolar::os {

std::optional<std::string> environment_variable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    // A value that is not UTF-8 counts as unset here, though `environment_variables` passes it on
    // unchanged. An empty value is still a value.
    if (value == nullptr || !is_utf8(value)) return std::nullopt;
    return value;
}

std::vector<Variable> environment_variables() {
    std::vector<Variable> variables;
    for (char* const* entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        // Splits at the first sign only: "A=b=c" gives "A" and "b=c".
        const auto equals = text.find('=');
        if (equals != std::string::npos) variables.push_back({text.substr(0, equals), text.substr(equals + 1)});
    }
    return variables;
}

void set_environment_variable(std::string_view name, std::optional<std::string_view> value) {
    // No value removes the variable, while an empty one sets it to nothing.
    if (value) {
        ::setenv(std::string(name).c_str(), std::string(*value).c_str(), 1);
    } else {
        ::unsetenv(std::string(name).c_str());
    }
}

std::vector<std::string> launch_arguments(int argc, const char* const* argv) {
    return {argv, argv + argc};
}

Result<Path, Error> program_path() {
    return real_path("/proc/self/exe");
}

std::uint32_t process_id() {
    return static_cast<std::uint32_t>(::getpid());
}

}  // namespace tessolar::os

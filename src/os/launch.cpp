/*
 * Prepares what a child process is given: a checked command, a merged environment and three
 * streams. `child_environment` takes the command's own variables as they are, so malformed ones
 * are kept out only if `check_command` has run before it.
 */
#include "os/launch.h"

#include <algorithm>

#include "base/path.h"
#include "base/text.h"

namespace tessolar::os {
namespace {

// A C string ends at its first zero, so "a\0b" would arrive as "a".
bool has_zero(const std::string& text) {
    return text.contains('\0');
}

// Variables travel as "name=value". A name "A=B" with the value "C" would be read back as "A" with
// the value "B=C"; in a value the sign does no harm.
bool is_malformed(const Variable& variable) {
    return variable.name.empty() || variable.name.contains('=') || has_zero(variable.name) || has_zero(variable.value);
}

bool is_same_name(std::string_view one, std::string_view other) {
    return on_windows ? equal_ignoring_ascii_case(one, other) : one == other;
}

bool is_passed_on(const Variable& ours, const Command& command) {
    // Prefixes ignore ASCII case on both systems, so "lc_" also withholds "LC_ALL", while
    // replacing follows the system's own rule for names.
    const auto withholds = [&](const auto& prefix) {
        return to_ascii_lower(ours.name).starts_with(to_ascii_lower(prefix));
    };
    const auto replaces = [&](const Variable& own) { return is_same_name(own.name, ours.name); };
    return std::ranges::none_of(command.withheld_prefixes, withholds) &&
           std::ranges::none_of(command.environment, replaces);
}

/// A program with a window may have no streams of its own to share.
Result<Handle, Error> open_unpiped(Stream wanted, std::size_t index) {
    if (wanted == Stream::ours) {
        if (auto ours = duplicate_our_stream(index)) return ours;
    }
    return open_null_device();
}

}  // namespace

Result<void, Error> check_command(const Command& command) {
    if (!command.program.is_absolute()) return std::unexpected(Error{.text = "The program's path is not absolute"});
    if (has_zero(to_text(command.program)) || std::ranges::any_of(command.arguments, has_zero)) {
        return std::unexpected(Error{.text = "The command line holds a zero character"});
    }
    if (std::ranges::any_of(command.environment, is_malformed)) {
        return std::unexpected(Error{.text = "An environment variable is malformed"});
    }
    return {};
}

std::vector<Variable> child_environment(const Command& command) {
    auto variables = environment_variables();
    // Ours must go before the command's are added, or a replaced name would be there twice and the
    // child might find the old value.
    std::erase_if(variables, [&](const Variable& ours) { return !is_passed_on(ours, command); });
    variables.insert(variables.end(), command.environment.begin(), command.environment.end());
    return variables;
}

Result<StreamEnds, Error> open_streams(const Command& command) {
    const std::array wanted{command.input, command.output, command.errors};
    StreamEnds ends;
    for (std::size_t index = 0; index < wanted.size(); ++index) {
        if (wanted[index] == Stream::pipe) {
            // On a failure here or below, `ends` closes the handles opened so far.
            TRY_ASSIGN(auto pipe, open_pipe());
            // The child reads from its input and writes to the other two, so for index 0 it gets
            // the reading end and we keep the writing one.
            const bool is_input = index == 0;
            ends.theirs[index] = std::move(is_input ? pipe.reading : pipe.writing);
            ends.ours[index] = std::move(is_input ? pipe.writing : pipe.reading);
        } else {
            TRY_ASSIGN(ends.theirs[index], open_unpiped(wanted[index], index));
        }
    }
    return ends;
}

}  // namespace tessolar::os

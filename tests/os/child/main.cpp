// The program that the tests of child processes start. Its first argument says what it does.

#include <cstdlib>
#include <thread>

#include "os/file.h"
#include "os/file_system.h"
#include "os/launch.h"
#include "os/process_lock.h"

namespace tessolar {
namespace {

using namespace std::chrono_literals;

/// Bypasses the C runtime, which changes line ends on Windows.
void write_to(std::size_t stream, std::string_view bytes) {
    // The duplicate lives for this one statement, and value() turns a failed duplication or write
    // into an exception instead of lost output.
    os::duplicate_our_stream(stream).value().write(bytes).value();
}

void print(std::string_view bytes) {
    write_to(1, bytes);
}

os::Command ourselves(std::vector<std::string> arguments) {
    return {.program = os::program_path().value(), .arguments = std::move(arguments)};
}

// Passes on blocks of up to 4096 bytes until a read gives 0, the end of input. A block goes to
// both outputs before the next is read, so a caller that drains just one of the pipes stalls this
// loop once the other is full.
void echo_input_to_both_outputs() {
    os::PipeReader input(os::duplicate_our_stream(0).value());
    std::string buffer(4096, '\0');
    while (const auto count = input.read(buffer).value()) {
        write_to(1, buffer.substr(0, count));
        write_to(2, buffer.substr(0, count));
    }
}

void answer_once_asked(const Path& folder) {
    // Gives up after 6000 rounds of 10 ms, about a minute, and then writes the answer even though
    // no question came.
    for (int round = 0; round < 6000 && !os::exists(folder / "question"); ++round) std::this_thread::sleep_for(10ms);
    os::write_file(folder / "answer", "").value();
}

int run(const std::vector<std::string>& arguments) {
    const auto& mode = arguments.at(1);
    if (mode == "arguments") {
        // Skips the program name and the mode. A zero byte ends each argument because arguments
        // may hold line ends themselves.
        for (const auto& argument : std::span(arguments).subspan(2)) print(argument + '\0');
    } else if (mode == "environment") {
        for (const auto& variable : os::environment_variables()) print(variable.name + '=' + variable.value + '\0');
    } else if (mode == "echo") {
        echo_input_to_both_outputs();
        return 7;
    } else if (mode == "sleep") {
        // Tells the reader at the other end that the child is up and running.
        print("sleeping\n");
        std::this_thread::sleep_for(5min);
    } else if (mode == "hold-lock") {
        const auto lock = os::ProcessLock::try_take(to_path(arguments.at(2))).value();
        print(lock ? "holding\n" : "refused\n");
        if (lock) std::this_thread::sleep_for(5min);
    } else if (mode == "abandon-a-child") {
        const auto child = os::Child::start(ourselves({"sleep"})).value();
        print(formatted("{}\n", child->id()));
        echo_input_to_both_outputs();
        // Runs no destructors, so `child` is never cleaned up here and the sleeper has to end
        // through the death of this process alone.
        std::_Exit(0);
    } else if (mode == "detach") {
        // The id goes to disk before the second program starts, so that a test can watch this
        // process end.
        os::write_file(to_path(arguments.at(2)) / "parent", std::to_string(os::process_id())).value();
        os::start_detached(ourselves({"answer", arguments.at(2)})).value();
    } else if (mode == "answer") {
        answer_once_asked(to_path(arguments.at(2)));
    }
    return 0;
}

}  // namespace
}  // namespace tessolar

int main(int argc, char** argv) {
    return tessolar::run(tessolar::os::launch_arguments(argc, argv));
}

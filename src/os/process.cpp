#include "os/process.h"

#include <future>
#include <stop_token>
#include <tuple>
#include <utility>

#include "base/stop.h"

namespace tessolar::os {

Child::Child(std::array<Handle, 3> pipes)
    : input_(std::move(pipes[0])), output_(std::move(pipes[1])), errors_(std::move(pipes[2])) {}

Result<Finished, Error> Child::finish(std::string_view bytes) {
    const auto stop = current_stop_token();
    const std::stop_callback kill_on_stop(stop, [this] { kill(); });

    // A child blocks on any one full pipe, so all three are served at once.
    auto output = std::async(std::launch::async, [this] { return output_.read_to_end(); });
    auto errors = std::async(std::launch::async, [this] { return errors_.read_to_end(); });
    std::ignore = input_.write(bytes);
    input_.close();

    Finished finished{.exit_code = wait()};
    kill();  // A program that the child left running would keep the pipes open.
    TRY_ASSIGN(finished.output, output.get());
    TRY_ASSIGN(finished.errors, errors.get());
    if (stop.stop_requested()) return std::unexpected(Error{.text = "The program was stopped"});
    return finished;
}

Result<Finished, Error> run(Command command, std::string_view input) {
    command.input = command.output = command.errors = Stream::pipe;
    TRY_ASSIGN(const auto child, Child::start(command));
    return child->finish(input);
}

}  // namespace tessolar::os

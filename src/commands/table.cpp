/*
 * Keeps the commands by name and runs them, either inside the invoke or on a thread whose answer
 * is posted back to the event loop. Both ways go through `run`, so `respond` gets an answer even
 * when the work produced none.
 */
#include "commands/table.h"

#include <stdexcept>

#include "commands/names.h"

namespace tessolar::commands {

void Table::insert(std::string_view name, Command command) {
    // The name is checked first, so an unlisted one never enters the map, and a duplicate leaves
    // the first command in place.
    if (!is_command_name(name) || !commands_.emplace(name, std::move(command)).second) {
        throw std::logic_error(formatted("the command {} is not listed, or is added twice", name));
    }
}

bool Table::invoke_handler(Invocation invocation, const Responder& respond) const {
    const auto found = commands_.find(invocation.command);
    if (found == commands_.end()) return false;

    const Command& command = found->second;
    if (command.runs == on_main) {
        respond(run(command, invocation));
    } else {
        run_on_pool(command, std::move(invocation), respond);
    }
    return true;
}

Answer Table::run(const Command& command, const Invocation& invocation) const {
    // This answer stands if `run_guarded` comes back without the work having assigned its own.
    Answer answer = unexplained_failure();
    threads_.run_guarded(invocation.command, [&] { answer = command.run(invocation); });
    return answer;
}

// `command` is captured by reference into the map, whose nodes stay where they are. The name is
// copied first, because the invocation is moved into the thread's work.
void Table::run_on_pool(const Command& command, Invocation invocation, const Responder& respond) const {
    const auto name = invocation.command;
    const bool started = threads_.run_guarded(name, [&] {
        threads_.spawn(name, [this, &command, invocation = std::move(invocation), respond] {
            // The capture calls `run` here on the pool thread; only `respond` is left for the
            // event loop.
            loop_.post([respond, answer = run(command, invocation)] { respond(answer); });
        });
    });
    // Without a thread nobody else would answer, so the failure is given at once, still within the
    // invoke.
    if (!started) respond(unexplained_failure());
}

}  // namespace tessolar::commands

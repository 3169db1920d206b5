#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/threads.h"
#include "commands/answer.h"
#include "commands/arguments.h"
#include "desktop/event_loop.h"
#include "json/write.h"

namespace tessolar::commands {

enum class Runs {
    /// Inside the invoke, holding the user interface up: only for short work that waits for no network or program.
    on_main,
    /// On a thread of its own, beside any number of other invocations.
    on_pool,
};
using enum Runs;

/// The commands by name. Each group of commands adds its own, before the first invocation:
///
///     table.add("collab_send_for_review", on_pool, takes(id("projectId"), optional_text("note")),
///               [&collab](const std::string& project_id, const std::optional<std::string>& note) {
///                   return send_for_review(collab, project_id, note.value_or(""));
///               });
///
/// The work returns nothing (the answer is null), anything that has a JSON form, or a `Result` of either.
class Table {
public:
    Table(Threads& threads, desktop::EventLoop& loop) : threads_(threads), loop_(loop) {}

    /// Throws for a name that is not in `command_names`, or that has been added before.
    template <class... Types, class Work>
    void add(std::string_view name, Runs runs, Arguments<Types...> arguments, Work work) {
        insert(name, {runs, [arguments, work = std::move(work)](const Invocation& invocation) -> Answer {
                          const auto decode = [&](const auto&... each) {
                              return decode_arguments(invocation, each...);
                          };
                          TRY_ASSIGN(auto values, std::apply(decode, arguments));
                          return answer_of([&] { return std::apply(work, std::move(values)); });
                      }});
    }

    /// Starts the invocation, from the main thread, and has `respond` called there exactly once unless the application
    /// exits first. False, and no answer, when there is no such command.
    [[nodiscard]] bool invoke_handler(Invocation invocation, const Responder& respond) const;

private:
    struct Command {
        Runs runs;
        std::function<Answer(const Invocation&)> run;
    };

    template <class T>
    static Answer written(const T& value) {
        return json::compact(value);
    }
    template <class T>
    static Answer written(const Result<T>& result) {
        if (!result) return fail(result.error());
        return answer_of([&]() -> decltype(auto) { return *result; });
    }
    template <class Call>
    static Answer answer_of(Call call) {
        if constexpr (std::is_void_v<std::invoke_result_t<Call>>) {
            call();
            return "null";
        } else {
            return written(call());
        }
    }

    void insert(std::string_view name, Command command);
    [[nodiscard]] Answer run(const Command& command, const Invocation& invocation) const;
    void run_on_pool(const Command& command, Invocation invocation, const Responder& respond) const;

    Threads& threads_;
    desktop::EventLoop& loop_;
    std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace tessolar::commands

/*
 * Runs each command through a long-lived serve process where possible and otherwise through a
 * process of its own. `run_engine` holds the command lock while `serve` starts or reuses the
 * session, and falls back to `run_engine_once` only when `serve` delivers nothing. Every process
 * is started by `start_process`, which records it so that `stop_engine` can end it from another
 * thread without waiting for the command lock.
 */
#include "engine/engine.h"

#include <utility>

#include "base/diagnostics.h"
#include "base/unicode.h"
#include "engine/answer_head.h"
#include "engine/locate.h"
#include "engine/watchdog.h"
#include "json/read.h"
#include "json/write.h"

namespace tessolar::engine {
namespace {

constexpr int serve_attempts = 2;
constexpr std::size_t quoted_error_characters = 2000;

std::unexpected<std::string> closing() {
    return fail("Tessolar is closing, so the set engine has stopped.");
}

std::unexpected<std::string> took_too_long() {
    return fail("Tessolar stopped this because it took too long. Nothing was changed. Try again.");
}

// Names only the first argument, the command, and leaves out the paths that follow.
void diagnose_time_out(const Arguments& arguments) {
    const auto name = arguments.empty() ? "None" : formatted("Some({})", json::compact(arguments.front()));
    diagnose("tessolar-engine serve: no answer to {} after {} s, ended", name, engine_timeout.count());
}

/// The exit code means nothing: an engine that fails says so in its answer.
Result<Answer> answer_of(os::Finished run) {
    AnswerText text(std::move(run.output));
    auto head = read_answer_head(text);
    if (head) return Answer{.text = std::move(text), .head = *std::move(head)};
    const auto errors = to_valid_utf8(run.errors);
    return fail("The set engine answered something that is not JSON ({}); stderr: {}", head.error(),
                first_characters(errors, quoted_error_characters));
}

}  // namespace

Engine::Engine(Options options, Clock& clock) : options_(std::move(options)), clock_(clock) {}

Result<Answer> Engine::run_engine(const Arguments& arguments) {
    TRY_ASSIGN(const auto program, locate_engine(options_.program_folder));
    // Returns before the lock is taken, which is what lets these commands run side by side.
    if (options_.one_shot) return run_engine_once(program, arguments);

    const std::scoped_lock lock(command_lock_);
    // Tests only whether there is a result. A failure inside it, such as a time-out, is returned
    // as it is and does not lead to the fallback.
    if (auto served = serve(program, arguments)) return *std::move(served);
    return run_engine_once(program, arguments);
}

void Engine::stop_engine() {
    if (options_.one_shot) return;
    // Setting `closing` and taking the newest process are one exchange, so no process can start
    // unnoticed between them.
    if (const auto child = processes_.exchange({.closing = true}).newest.lock()) child->kill();
    // When a command holds the lock the session is left alone, since that command is still using
    // it.
    if (const std::unique_lock idle(command_lock_, std::try_to_lock); idle) session_.reset();
}

Engine::Served Engine::serve(const Path& program, const Arguments& arguments) {
    for (int attempt = 0; attempt < serve_attempts && no_serve_path_ != program; ++attempt) {
        if (is_closing()) {
            // Its process has been ended; the pipes go with it.
            session_.reset();
            return closing();
        }

        if (!session_ || session_->program() != program) {
            if (const auto started = start_session(program); !started) {
                // A start that failed because of closing says nothing about serve mode, so the
                // path is not remembered for it.
                if (is_closing()) return closing();
                diagnose("tessolar-engine serve: {} Running one process per command.", started.error());
                // Remembered by path, so an engine found elsewhere later gets its own try at serve
                // mode.
                no_serve_path_ = program;
                return std::nullopt;
            }
        }

        Watchdog watchdog(clock_, session_->child());
        auto answer = session_->serve_request(arguments);
        const bool timed_out = watchdog.finish();
        // An answer that arrives just as the time runs out is dropped, because the watchdog has
        // already acted on the process.
        if (answer && !timed_out) return answer;

        session_.reset();
        // Not tried again, as another attempt could take the full time once more.
        if (timed_out) {
            diagnose_time_out(arguments);
            return took_too_long();
        }
        diagnose("tessolar-engine serve: {}", answer.error());
    }
    // A stop during the last attempt also ends up here; the fallback then fails in
    // `start_process`, which checks for closing.
    return std::nullopt;
}

Result<> Engine::start_session(const Path& program) {
    session_.reset();
    TRY_ASSIGN(
        auto child,
        start_process(
            {.program = program, .arguments = {"serve"}, .input = os::Stream::pipe, .output = os::Stream::pipe}));
    session_.emplace(program, std::move(child));

    // An engine without serve mode may still start as a process, so only an answered request
    // proves that the session works.
    const Arguments start_check{"version"};
    Watchdog watchdog(clock_, session_->child());
    const auto answer = session_->serve_request(start_check);
    if (watchdog.finish()) diagnose_time_out(start_check);
    if (answer) return {};

    session_.reset();
    return fail(answer.error());
}

Result<Answer> Engine::run_engine_once(const Path& program, const Arguments& arguments) {
    TRY_ASSIGN(
        const auto child,
        start_process(
            {.program = program, .arguments = arguments, .output = os::Stream::pipe, .errors = os::Stream::pipe}));
    Watchdog watchdog(clock_, *child);
    auto run = child->finish();
    // Time-out and closing are checked before the run itself, because an ended process can leave a
    // failed run or half an answer, which would be reported as the wrong fault.
    if (watchdog.finish()) return took_too_long();
    if (is_closing()) return closing();
    if (!run) return fail("The set engine did not start ({}).", run.error().text);
    return answer_of(*std::move(run));
}

Result<std::shared_ptr<os::Child>> Engine::start_process(const os::Command& command) {
    // Started under the lock, so that `stop_engine` either prevents this process or finds it.
    const auto processes = processes_.lock();
    if (processes->closing || stop_requested()) return closing();

    auto started = os::Child::start(command);
    if (!started) return fail("The set engine did not start ({}).", started.error().text);
    std::shared_ptr<os::Child> child = *std::move(started);
    // Held weakly, so that the record does not keep a process object alive after its command or
    // session has let go of it.
    processes->newest = child;
    return child;
}

bool Engine::is_closing() const {
    return processes_.lock()->closing || stop_requested();
}

}  // namespace tessolar::engine

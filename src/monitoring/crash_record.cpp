/*
 * Arms the process to leave a record when it crashes, and turns such a record back into a
 * reportable crash in a later run. The record has four lines: the prepared event and session as
 * JSON, the cause, the time, and the stack addresses. Reading merges the last three into the
 * first.
 */
#include "monitoring/crash_record.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>

#include "base/stamps.h"
#include "base/text.h"
#include "json/read.h"
#include "json/write.h"
#include "monitoring/event.h"
#include "os/crash.h"
#include "os/file.h"
#include "os/record_file.h"

namespace tessolar::monitoring {

namespace {

/// A terminate handler takes no arguments.
std::atomic<const Scrubber*> terminate_scrubber = nullptr;

/// Unlike a signal handler this may allocate, so it can tell what was thrown. Nothing is stored unmasked.
std::string cause_of_terminate() {
    const auto exception = std::current_exception();
    const Scrubber* const scrubber = terminate_scrubber;
    // There is no exception when std::terminate was called directly, and no scrubber once
    // recording has stopped.
    if (!exception || scrubber == nullptr) return "std::terminate";
    const auto problem = problem_from(exception, Problem::Kind::crash);
    // The cause must stay on one line, as the reader counts lines, so line breaks in the text
    // become spaces.
    return formatted("{}\t{}", problem.type, replace_all(scrubber->scrub_text(problem.text), "\n", " "));
}

[[noreturn]] void on_terminate() {
    // Describing and masking the exception may throw in turn; the bare name is recorded then.
    try {
        os::abort_with_record(cause_of_terminate());
    } catch (...) {
        os::abort_with_record("std::terminate");
    }
}

/// The cause is a type, which a tab and a text may follow.
Problem parse_problem(std::string_view cause, std::string_view addresses) {
    const auto tab = cause.find('\t');
    // Without a tab, find answers npos, and substr takes the whole cause as the type.
    Problem problem{Problem::Kind::crash, std::string(cause.substr(0, tab)), ""};
    if (tab != std::string_view::npos) problem.text = cause.substr(tab + 1);
    for (const auto word : split(addresses, ' ')) {
        if (const auto address = parse_number<std::uint64_t>(word, 16)) problem.stack.push_back(*address);
    }
    return problem;
}

}  // namespace

void record_crashes(const std::filesystem::path& file, const Crash& prepared, const Scrubber& scrubber) {
    os::record_crashes(file, json::compact(json::Object{{"event", prepared.event}, {"session", prepared.session}}));
    // Set before the handler is installed, so that the handler finds it.
    terminate_scrubber = &scrubber;
    std::set_terminate(on_terminate);
}

void stop_recording_crashes() {
    os::stop_recording_crashes();
    // The terminate handler stays installed, but with a null pointer it records only the bare name
    // and no longer touches the scrubber, which may then be destroyed.
    terminate_scrubber = nullptr;
}

Result<std::optional<Crash>> read_crash_record(const std::filesystem::path& file) {
    const auto text = os::read_file(file);
    if (!text) {
        if (text.error().missing()) return std::nullopt;
        return fail(os::unreadable(file, text.error()));
    }
    const auto lines = split(*text, '\n');
    // A record that was cut short has fewer lines and counts as no crash.
    if (lines.size() != 4) return std::nullopt;
    const auto prepared = json::parse(lines[0]);
    const auto seconds = parse_number<std::uint32_t>(lines[2], 16);
    if (!prepared || !(*prepared)["event"].is_object() || !seconds) return std::nullopt;

    // The time is written in hexadecimal seconds: "3e8" means 1000 seconds after the epoch.
    const WallTime when{std::chrono::seconds(*seconds)};
    Crash crash{with_problem((*prepared)["event"], parse_problem(lines[1], lines[3]), when), (*prepared)["session"]};
    // The prepared update carries the time of its preparation, which gives way to that of the
    // crash. A null session stays null.
    if (crash.session.is_object()) crash.session.set("timestamp", format_utc_timestamp(when));
    return crash;
}

}  // namespace tessolar::monitoring

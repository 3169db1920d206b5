/*
 * Reports faults, crashes and sessions to the service while the user consents and an endpoint is
 * configured. Public calls take the lock on the shared state, and the private helpers that are
 * passed a State rely on their caller holding it. Events are scrubbed before they reach the
 * sender. Whenever the session or the consent changes, the crash handlers are armed anew or
 * released, so that a crash record matches the current state. init_crash_reports must come first
 * for crashes to be handled at all.
 */
#include "monitoring/crash_reports.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/diagnostics.h"
#include "base/random.h"
#include "base/stamps.h"
#include "monitoring/crash_record.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::monitoring {

namespace {

constexpr Duration flush_limit = 2s;

http::Options client_options(const config::Config& config) {
    return {
        .user_agent = config::user_agent(config),
        .overall_timeout = 30s,
        .extra_authority = config.extra_certificate_authority,
    };
}

}  // namespace

CrashReports::CrashReports(const config::Config& config, const std::filesystem::path& folder, Clock& clock,
                           bool consent)
    : release_(formatted("tessolar-desktop@{}", config.version)),
      crash_file_(folder / "last-crash.txt"),
      clock_(clock),
      scrubber_(config.token_prefix),
      state_({.crash_reports_on = consent}) {
    // An endpoint that cannot be parsed leaves sender_ empty, and is_reporting is then false
    // whatever the consent.
    if (auto endpoint = parse_dsn(config.report_endpoint)) {
        sender_.emplace(*std::move(endpoint), client_options(config), clock);
    }
}

CrashReports::~CrashReports() {
    // The terminate handler points at scrubber_, so recording has to stop before the members are
    // destroyed. An object that never took over the handlers leaves them alone.
    if (state_.lock()->handles_crashes) stop_recording_crashes();
}

void CrashReports::init_crash_reports() {
    const auto state = state_.lock();
    state->handles_crashes = true;
    // The old record is read before the handlers are armed with the same file, so a new crash
    // cannot take its place unread.
    send_recorded_crash(*state);
    prepare_for_crash(*state);
}

void CrashReports::start_session() {
    open_session(*state_.lock());
}

void CrashReports::close_crash_reports() {
    {
        // The lock ends with this block: on_settled takes it too, and other threads must not be
        // held up during the flush.
        const auto state = state_.lock();
        if (is_reporting(*state)) {
            send_session(*state, "exited");
            state->session.reset();
            // Arms the handlers again without a session, so a crash during the exit does not
            // report the ended session as crashed.
            prepare_for_crash(*state);
        }
    }
    // Also when reports were turned off meanwhile: a report already on its way then must not leave after the exit.
    if (sender_) sender_->flush(flush_limit);
}

void CrashReports::set_crash_reports_enabled(bool on) {
    const auto state = state_.lock();
    // Setting the same value again changes nothing; otherwise a repeated "on" would replace the
    // open session.
    if (std::exchange(state->crash_reports_on, on) == on) return;
    if (on) {
        open_session(*state);
        return;
    }
    state->session.reset();
    state->breadcrumbs.clear();
    if (sender_) sender_->discard_pending();
    // Recording stops before the file is removed, so that a crash in between leaves no new one.
    prepare_for_crash(*state);
    os::discard(crash_file_);
}

void CrashReports::add_breadcrumb(std::string_view category, std::string_view message) {
    const auto state = state_.lock();
    if (!is_reporting(*state)) return;
    // The oldest makes room: the 101st breadcrumb pushes out the first.
    if (state->breadcrumbs.size() == breadcrumb_limit) state->breadcrumbs.pop_front();
    state->breadcrumbs.push_back(scrubber_.scrub_breadcrumb(json::Object{
        {"timestamp", format_utc_timestamp(clock_.now())},
        {"category", category},
        {"message", message},
    }));
}

void CrashReports::capture_fault(std::string_view job_name, const std::exception_ptr& fault) {
    // Taken before problem_from rethrows the exception, so that it is the stack of the original
    // throw.
    auto stack = os::take_throw_stack();
    auto problem = problem_from(fault, Problem::Kind::escaped);
    problem.stack = std::move(stack);
    capture(problem, job_name);
}

void CrashReports::capture_test_error() {
    const auto since_1970 = std::chrono::duration_cast<Duration>(clock_.now().time_since_epoch());
    // The milliseconds tell one test from the next; a clock set before 1970 gives 0.
    capture({Problem::Kind::error, "Error", formatted("Sentry test error {}", std::max(since_1970, 0ms).count())});
}

void CrashReports::capture(const Problem& problem, std::string_view job_name) {
    const auto state = state_.lock();
    if (!is_reporting(*state)) return;
    // Only counted here; the number leaves with the next session update.
    if (state->session) ++state->session->errors;

    auto event = with_problem(blank_event(release_), problem, clock_.now());
    if (!job_name.empty()) event.set("transaction", job_name);
    event.set("breadcrumbs",
              json::Object{{"values", json::Array(state->breadcrumbs.begin(), state->breadcrumbs.end())}});
    sender_->send({Report::Kind::event, scrubber_.scrub_event(std::move(event))});
}

void CrashReports::open_session(State& state) {
    if (!is_reporting(state)) return;
    state.session = Session{.id = random_id(), .started = clock_.now()};
    // Ready for a crash before the session is announced: one right after it then holds the modules loaded by now.
    prepare_for_crash(state);
    send_session(state, "ok");
}

void CrashReports::send_session(const State& state, std::string_view status) {
    // sender_ is used unchecked, so callers must have asked is_reporting first.
    if (!state.session) return;
    sender_->send({Report::Kind::session, session_update(*state.session, release_, status, clock_.now())});
}

void CrashReports::send_recorded_crash(const State& state) {
    if (!is_reporting(state)) {
        os::discard(crash_file_);
        return;
    }
    const auto found = read_crash_record(crash_file_);
    // The file is there but could not be read, so it is kept and tried again at the next start.
    if (!found) {
        diagnose("[monitoring] the crash record stays for the next start: {}", found.error());
        return;
    }
    // One that holds no crash that could be sent is not kept: it holds nothing of the user's.
    if (!*found) {
        os::discard(crash_file_);
        return;
    }
    const auto& crash = *found;
    // The record stays until it has arrived: a start at login often comes before the network. The service knows
    // a repeated event by its id.
    const auto on_settled = [this, &sender = *sender_, session = crash->session] {
        os::discard(crash_file_);
        const auto later = state_.lock();
        if (later->crash_reports_on && session.is_object()) sender.send({Report::Kind::session, session});
    };
    sender_->send({Report::Kind::event, scrubber_.scrub_event(crash->event), on_settled});
}

void CrashReports::prepare_for_crash(const State& state) {
    if (!state.handles_crashes) return;
    if (!is_reporting(state)) {
        stop_recording_crashes();
        return;
    }
    Crash prepared{.event = blank_event(release_)};
    // This is a copy: the crash counts itself as an error in the prepared update, while the open
    // session keeps its own count. With 0 errors so far, the record says 1.
    if (auto session = state.session) {
        ++session->errors;
        prepared.session = session_update(*session, release_, "crashed", clock_.now());
    }
    std::ignore = os::create_folders(crash_file_.parent_path());
    record_crashes(crash_file_, prepared, scrubber_);
}

}  // namespace tessolar::monitoring

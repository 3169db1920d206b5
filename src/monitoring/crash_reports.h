#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/guarded.h"
#include "config/config.h"
#include "json/value.h"
#include "monitoring/event.h"
#include "monitoring/scrubber.h"
#include "monitoring/sender.h"

namespace tessolar::monitoring {

/// Tells the maker what goes wrong, for as long as the user allows it. While consent is off, and in a build without
/// a report endpoint, nothing at all is kept or sent. It shows nothing, and keeps its own failures to itself.
///
/// Callable from any thread. Only `close_crash_reports` waits.
class CrashReports {
public:
    static constexpr std::size_t breadcrumb_limit = 100;

    /// `folder` is where a crash is written down for the next start.
    CrashReports(const config::Config& config, const std::filesystem::path& folder, Clock& clock, bool consent);
    ~CrashReports();
    CrashReports(const CrashReports&) = delete;
    CrashReports& operator=(const CrashReports&) = delete;

    /// Sends the crash that the last run has left, and takes over the process's crash handlers, so only one object in
    /// a process may do this.
    void init_crash_reports();
    /// Opens the release-health session of this run. Call it when the libraries of the user interface are loaded:
    /// a crash is recorded with the modules of this moment.
    void start_session();
    /// Ends the session and gives pending reports 2 s to leave.
    void close_crash_reports();

    /// Switching on opens a new session; switching off forgets everything that has not been sent.
    void set_crash_reports_enabled(bool on);

    /// Notes something that has happened, for the events that follow it.
    void add_breadcrumb(std::string_view category, std::string_view message);
    /// Reports an exception that has escaped a job. Call it on the job's thread.
    void capture_fault(std::string_view job_name, const std::exception_ptr& fault);
    /// Sends an error that is none, to try the way to the service.
    void capture_test_error();

private:
    struct State {
        bool crash_reports_on = false;
        bool handles_crashes = false;
        std::optional<Session> session;
        std::deque<json::Value> breadcrumbs;
    };

    [[nodiscard]] bool is_reporting(const State& state) const { return state.crash_reports_on && sender_; }
    void capture(const Problem& problem, std::string_view job_name = {});
    void open_session(State& state);
    void send_session(const State& state, std::string_view status);
    void send_recorded_crash(const State& state);
    void prepare_for_crash(const State& state);

    std::string release_;
    std::filesystem::path crash_file_;
    Clock& clock_;
    Scrubber scrubber_;
    /// Held while a report is handed to the sender, so that none slips out behind a switch to off.
    Guarded<State> state_;
    std::optional<Sender> sender_;
};

}  // namespace tessolar::monitoring

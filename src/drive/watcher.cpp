/*
 * Follows the service's feed of changes for as long as one run of the drive is mounted, and has
 * rclone forget the folders that changed. Each round asks with the cursor of the last answer,
 * notes how the feed is doing, updates the message shown with the drive and applies the changes. A
 * refused sign-in goes to `handle_drive_sign_in_rejected` instead. The cursor and the health
 * belong to the watcher's one thread, so they need no lock.
 */
#include "drive/watcher.h"

#include <optional>
#include <string>
#include <utility>

#include "base/encoding.h"
#include "base/text.h"
#include "drive/change_feed.h"
#include "drive/sign_in.h"
#include "drive/waits.h"
#include "http/client.h"

namespace tessolar::drive {

namespace {

constexpr Duration watch_request_timeout = 10s;
// A long pause is cut into slices of this length, so a watcher that is no longer wanted ends
// within about 2 s.
constexpr Duration watch_sleep_slice = 2s;
// 10 MiB, or 10 485 760 bytes.
constexpr std::size_t longest_answer = std::size_t{10} << 20U;

http::Client feed_client(const config::Config& config) {
    http::Options options;
    options.user_agent = "Tessolar desktop";
    options.overall_timeout = watch_request_timeout;
    options.extra_authority = config.extra_certificate_authority;
    return http::Client(std::move(options));
}

class Watcher {
public:
    Watcher(Drive& drive, Launch launch) : drive_(drive), launch_(std::move(launch)) {}

    void run() {
        while (is_live()) {
            poll();
            pause_while(drive_.clock, health_.pause(), watch_sleep_slice, [this] { return is_live(); });
        }
    }

private:
    struct Answer {
        int status = 0;  ///< 0 when there was no answer.
        std::optional<DriveChanges> changes{};
    };

    void poll() {
        const auto started = drive_.clock.steady_now();
        const auto [status, changes] = ask();
        // The request can take up to 10 s, in which the drive may have been stopped or replaced. A
        // late answer must not change the state of the next run.
        if (!is_live()) return;

        if (status == 401) return handle_drive_sign_in_rejected(drive_, launch_.generation, launch_.sign_in.token);
        if (status == 403) {
            health_.note_blocked();
        } else if (changes) {
            health_.note_answer();
        } else {
            // Dated from the start of the request, as the failure may show only when the time
            // limit has passed. A 200 whose body gives no changes counts as a failure too.
            health_.note_failure(started);
        }
        drive_.manager.set_mounted_message(*launch_.process, health_.message(drive_.clock.steady_now()));
        if (changes) apply(*changes);
    }

    [[nodiscard]] Answer ask() const {
        http::Request request;
        request.url = formatted("{}/drive/dav/changes/me?since={}", trim_end(drive_.config.web_app_origin, "/"),
                                percent_encode(cursor_));
        request.headers = {{"Authorization", basic_auth_value(launch_.sign_in.email, launch_.sign_in.token)}};

        auto response = client_.send(std::move(request));
        if (!response) return {};
        if (response->status() != 200) return {response->status()};
        return {200, parse_drive_changes(response->read_all(longest_answer).value_or(""))};
    }

    /// The first answer only says where the feed stands. When rclone does not take the order the cursor stays, so that
    /// the next answer names the same folders again.
    void apply(const DriveChanges& changes) {
        // An empty cursor means that nothing has been answered yet, so there is no order to give.
        // Where there is none, the cursor moves on at once.
        const auto order = cursor_.empty() ? std::nullopt : forget_order(changes);
        if (!order || rc_call(launch_.process->rc(), "vfs/forget", *order)) cursor_ = changes.cursor;
    }

    // Compares the process and not just whether a drive is mounted, so the watcher of an earlier
    // run ends when another run takes over.
    [[nodiscard]] bool is_live() const { return !stop_requested() && drive_.manager.is_mounted_by(*launch_.process); }

    Drive& drive_;
    Launch launch_;
    http::Client client_ = feed_client(drive_.config);
    std::string cursor_;
    FeedHealth health_;
};

}  // namespace

// The thread gets its own copy of `launch`, but `drive` has to outlive it.
void spawn_drive_watcher(Drive& drive, const Launch& launch) {
    drive.threads.spawn("drive watcher", [&drive, launch] { Watcher(drive, launch).run(); });
}

}  // namespace tessolar::drive

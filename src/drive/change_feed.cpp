/*
 * Reads the service's answer to a poll into a cursor and the changed folders, and turns those
 * folders into an order for rclone. FeedHealth separately keeps how the recent polls went. Its
 * note calls set that state, and message() and pause() derive from it what to show and how long to
 * wait.
 */
#include "drive/change_feed.h"

#include <algorithm>
#include <ranges>

#include "base/format.h"
#include "base/text.h"
#include "base/unicode.h"
#include "drive/troubles.h"

namespace tessolar::drive {

namespace {

constexpr Duration watch_interval = 2s;
constexpr Duration watch_blocked_interval = 30s;
constexpr unsigned feed_failures_before_notice = 5;
constexpr Duration feed_failure_grace = 10s;

}  // namespace

std::optional<DriveChanges> parse_drive_changes(std::string_view text) {
    constexpr std::string_view cursor_word = "cursor ";
    if (!is_utf8(text) || !text.starts_with(cursor_word)) return std::nullopt;

    const auto lines = split(text.substr(cursor_word.size()), '\n');
    DriveChanges changes{.cursor = std::string(trim(lines.front()))};
    if (changes.cursor.empty()) return std::nullopt;

    for (auto line : lines | std::views::drop(1)) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        // A change at the top folder is treated like a reset, because everything lies below it.
        if (line == "reset" || line == "/") {
            changes.reset = true;
        } else if (!line.empty()) {
            changes.folders.emplace_back(line);
        }
    }
    return changes;
}

std::optional<json::Object> forget_order(const DriveChanges& changes) {
    if (changes.reset) return json::Object{};
    // An order without keys makes rclone forget everything, as for a reset, so "no change" must
    // not give an empty object.
    if (changes.folders.empty()) return std::nullopt;

    json::Object order;
    for (const auto& folder : changes.folders) {
        // The keys run dir, dir2, dir3: with one folder already in the order, size() + 1 gives
        // dir2.
        order.emplace(order.empty() ? "dir" : formatted("dir{}", order.size() + 1), folder);
    }
    return order;
}

void FeedHealth::note_blocked() {
    // This resets every field, blocked_ included, so it has to come before blocked_ is set.
    note_answer();
    blocked_ = true;
}

void FeedHealth::note_failure(Instant poll_started) {
    // The count stops at the threshold, because message() tests for equality and a sixth failure
    // would otherwise silence it.
    failures_ = std::min(failures_ + 1, feed_failures_before_notice);
    if (!first_failure_) first_failure_ = poll_started;
}

std::optional<std::string> FeedHealth::message(Instant now) const {
    if (blocked_) return trouble::blocked;
    // Time runs from the start of the first failed poll, so a single poll that hangs for 12 s is
    // reported at once, while quick failures are reported at the fifth.
    const bool has_lasted = first_failure_ && now - *first_failure_ >= feed_failure_grace;
    if (has_lasted || failures_ == feed_failures_before_notice) return trouble::unreachable;
    return std::nullopt;
}

Duration FeedHealth::pause() const {
    return blocked_ ? watch_blocked_interval : watch_interval;
}

}  // namespace tessolar::drive

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/guarded.h"
#include "base/path.h"
#include "base/threads.h"
#include "desktop/events.h"
#include "desktop/opener.h"
#include "json/value.h"
#include "link/changes.h"
#include "link/live_status.h"
#include "link/own_writes.h"
#include "link/save_reports.h"
#include "os/tcp.h"

namespace tessolar::link {

/// What the script has told us. Only `connected` and `playing` are forgotten when its connection ends.
struct LinkStatus {
    /// From the script's hello until its connection ends.
    bool connected = false;
    std::optional<std::string> script_version;
    std::optional<std::string> live_version;
    /// The set that Live shows.
    std::optional<Path> set_path;
    /// None while the script has not said.
    std::optional<bool> playing;
    /// The script says hello for every set that Live loads, so a higher count means a newly loaded set.
    std::uint64_t hello_count = 0;
    std::optional<WallTime> saved_at;
    std::optional<WallTime> loaded_at;
    /// Since when Live has been running without a connected script.
    std::optional<Instant> live_seen_since;
};

struct ProbeResults {
    std::string id;
    json::Array results;
};

/// The link with the Remote Script inside Live: JSON lines over a loopback connection that the script opens.
/// Other folders use it through the functions of this folder. No lock here is held while another is taken, except
/// `probe_lock`.
struct LiveLink {
    Clock& clock;
    Threads& threads;
    desktop::Events& events;
    desktop::Opener& opener;

    /// The port that is being listened on; 0 until there is one.
    std::atomic<std::uint16_t> port = 0;
    Guarded<LinkStatus> status;
    /// The connection that is being served, from before its hello.
    Guarded<std::shared_ptr<os::TcpStream>> writer;
    /// Until then a script that answers no ping is kept.
    Guarded<std::optional<Instant>> hold_until;
    OwnWrites own_writes;

    /// The sound requests that wait for their answers, by request id: null until the answer has come. Answers that
    /// nobody waits for are not kept.
    Guarded<json::Object> replies;
    /// The results of the probe under way, if one is.
    Guarded<std::optional<ProbeResults>> probe;
    std::mutex probe_lock;
    /// Notified when `status`, `replies` or `probe` has changed.
    Changes changes;
    /// The saves that wait for the save hook.
    SaveReports saves;
};

/// One consistent reading of everything.
LinkStatus link_status(const LiveLink& link);

bool is_connected(const LiveLink& link);
std::optional<Path> live_set_path(const LiveLink& link);
std::uint64_t link_hello_count(const LiveLink& link);

/// The link as the web application sees it.
LiveStatus live_status(const LiveLink& link);
void emit_live_status(const LiveLink& link);

/// To be called right after writing a set that Live is going to load, so that its report is not taken for a save.
/// A `writer` that is named is told to the save hook should Live save its old set over this one before loading it.
void expect_own_write(LiveLink& link, const Path& set, std::string writer = {});

/// Whether the set that Live shows is one that we wrote over since Live loaded it. Live then still holds the old set
/// in memory, and saving it would put that over the new file.
bool holds_replaced_set(const LiveLink& link);

/// Keeps the connection for that long even if pings go unanswered, as they do while Live freezes a track. 0 ends a
/// hold.
void hold_link_until(LiveLink& link, Duration from_now);

/// How long a running Live without a connected script counts as still starting.
constexpr Duration live_start_window = 360s;

}  // namespace tessolar::link

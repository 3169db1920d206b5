#pragma once

// What the service's change feed says, and what follows from it. Nothing here sends or waits.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "json/value.h"

namespace tessolar::drive {

struct DriveChanges {
    /// Where the next question goes on from. Never empty.
    std::string cursor;
    /// Anything may have changed.
    bool reset = false;
    std::vector<std::string> folders{};
};

/// Nothing unless the text begins with a cursor line.
[[nodiscard]] std::optional<DriveChanges> parse_drive_changes(std::string_view text);

/// The body of the "vfs/forget" that has rclone list the changed folders anew; nothing when none has changed.
[[nodiscard]] std::optional<json::Object> forget_order(const DriveChanges& changes);

/// The polls double as a check of the connection. A few failures in a row are no reason to worry the user.
class FeedHealth {
public:
    void note_answer() { *this = {}; }
    void note_blocked();
    void note_failure(Instant poll_started);

    /// What to show beside the mounted drive, if anything.
    [[nodiscard]] std::optional<std::string> message(Instant now) const;
    [[nodiscard]] Duration pause() const;

private:
    bool blocked_ = false;
    unsigned failures_ = 0;
    std::optional<Instant> first_failure_;
};

}  // namespace tessolar::drive

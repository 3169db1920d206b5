#pragma once

// A crash is written down by the dying process and reported by the next one.

#include <filesystem>
#include <optional>

#include "base/result.h"
#include "json/value.h"
#include "monitoring/scrubber.h"

namespace tessolar::monitoring {

/// What is sent about a crash.
struct Crash {
    json::Value event;
    /// The last update of the session that it ended; null when none was open.
    json::Value session;
};

/// From now on a fatal signal, an unhandled structured exception or `std::terminate` leaves `file` behind. `prepared`
/// is all that can be known beforehand. The scrubber must last until `stop_recording_crashes`.
void record_crashes(const std::filesystem::path& file, const Crash& prepared, const Scrubber& scrubber);
void stop_recording_crashes();

/// The crash that an earlier process has recorded, with its cause, time and stack filled in. Nothing when there is no
/// such file, or it is damaged; fails when the file is there but cannot be read just now.
Result<std::optional<Crash>> read_crash_record(const std::filesystem::path& file);

}  // namespace tessolar::monitoring

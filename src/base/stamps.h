#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/guarded.h"

namespace tessolar {

/// A moment in UTC as 2024-02-29T23:59:59.999Z. Anything before 1970 is the start of 1970.
std::string format_utc_timestamp(WallTime time);

/// The number of characters in a stamp, such as 20240229T235959.999Z.
inline constexpr std::size_t stamp_length = 20;

/// Whether a text has the form of a stamp, and so is safe in a file name.
[[nodiscard]] bool is_stamp(std::string_view text);

/// Issues the names of drafts and kept copies: the time in UTC as 20240229T235959.999Z, each later than the one before
/// even within one millisecond or after the clock was set back.
class Stamps {
public:
    explicit Stamps(const Clock& clock) : clock_(clock) {}

    std::string next_stamp();
    /// The same, and later than `earlier` too, which a stamp of another run may be.
    std::string next_stamp_after(std::string_view earlier);

private:
    const Clock& clock_;
    Guarded<Duration> last_{Duration(-1)};
};

}  // namespace tessolar

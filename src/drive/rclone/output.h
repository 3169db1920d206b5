#pragma once

// rclone's error output: keeping its end, cutting it into lines, and telling from it what went wrong.
// It is held as bytes and decoded only when it is looked at, since a read may end in the middle of a character.

#include <string>
#include <string_view>
#include <vector>

#include "base/guarded.h"

namespace tessolar::drive {

/// The last 8 KiB of the output. Callable from any thread.
class DriveOutputTail {
public:
    void add(std::string_view bytes);
    [[nodiscard]] std::string text() const;

private:
    Guarded<std::string> bytes_;
};

/// Adds the bytes to what is `pending`, and takes out the lines that are now whole, without their ends. A line that
/// does not end within 16 KiB is dropped.
[[nodiscard]] std::vector<std::string> take_complete_lines(std::string& pending, std::string_view bytes);

enum class DriveErrorKind { sign_in, network, other };

[[nodiscard]] DriveErrorKind classify_drive_error(std::string_view output);
[[nodiscard]] bool output_says_winfsp_missing(std::string_view output);
[[nodiscard]] bool output_says_forbidden(std::string_view output);

}  // namespace tessolar::drive

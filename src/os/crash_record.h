#pragma once

// Between the crash handlers of the two systems and what they share. Apart from `install_crash_handlers`, nothing
// here allocates, locks or calls anything that a signal handler may not.

#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace tessolar::os {

struct RawStack {
    std::array<void*, 64> frames{};
    std::size_t size = 0;
};

/// Notes the calling thread's stack for `take_throw_stack`.
void note_throw();

/// Writes the file that `record_crashes` has asked for, if any, and only for the first crash.
void write_crash_record(std::string_view cause);

// Each system brings these.

void install_crash_handlers();
[[nodiscard]] RawStack capture_stack();
void write_pieces(const std::filesystem::path& file, std::span<const std::string_view> pieces);

}  // namespace tessolar::os

#pragma once

// What the user is told when more than one place can find the same thing wrong.

namespace tessolar::drive::trouble {

inline constexpr const char* unreachable = "Cannot reach Tessolar. Retrying.";
inline constexpr const char* blocked = "Tessolar's server blocked the drive. Try again later.";
inline constexpr const char* no_driver = "The drive needs WinFsp. Run the Tessolar installer again.";
inline constexpr const char* not_started = "The drive did not start. Try again, or restart Tessolar.";

}  // namespace tessolar::drive::trouble

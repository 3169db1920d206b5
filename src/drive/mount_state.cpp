/*
 * Puts the drive's state into words for the user.
 */
#include "drive/mount_state.h"

namespace tessolar::drive {

std::string mount_state_label(const MountState& state, bool signed_in) {
    using enum MountState::Kind;
    // A message comes before the kind, so a mounted drive in trouble shows the trouble, not
    // "Mounted".
    if (state.message) return *state.message;
    if (state.kind == connecting) return "Connecting…";
    if (state.kind == mounted) return "Mounted";
    return signed_in && state.kind != signed_out ? "Not mounted" : "Signed out";
}

std::optional<std::string> mount_state_notice(const MountState& state) {
    // This text replaces any message that the state carries.
    if (state.kind == MountState::Kind::signed_out) return "This computer was signed out. Sign in again.";
    return state.message;
}

}  // namespace tessolar::drive

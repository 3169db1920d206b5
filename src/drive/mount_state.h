#pragma once

#include <optional>
#include <string>

namespace tessolar::drive {

/// What the network drive is doing.
struct MountState {
    enum class Kind { idle, connecting, mounted, failed, signed_out };

    Kind kind = Kind::idle;
    /// For the user. Always there when failed; while connecting or mounted, only when there is something to say.
    std::optional<std::string> message{};

    [[nodiscard]] bool is_mounted() const { return kind == Kind::mounted; }
    /// The drive is up or on its way.
    [[nodiscard]] bool is_active() const { return kind == Kind::connecting || kind == Kind::mounted; }

    bool operator==(const MountState&) const = default;
};

/// The tray's status line.
[[nodiscard]] std::string mount_state_label(const MountState& state, bool signed_in);

/// What the web application shows beside the drive's state, if anything.
[[nodiscard]] std::optional<std::string> mount_state_notice(const MountState& state);

}  // namespace tessolar::drive

#pragma once

// Uploads that the service refuses. They fail in the background, after the saving program has been told that all is
// well, so rclone's output is the only place where they show.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/threads.h"
#include "desktop/dialogs.h"
#include "desktop/pages.h"
#include "desktop/tray_texts.h"

namespace tessolar::drive {

struct LimitNotice {
    enum class Kind { storage_full, too_large };

    Kind kind = Kind::storage_full;
    /// Without its folder.
    std::string file;
    /// The service's own words on how large a file may be.
    std::string detail{};

    bool operator==(const LimitNotice&) const = default;
};

[[nodiscard]] std::optional<LimitNotice> parse_limit_line(std::string_view line);

/// Reads the lines of one run of the drive program. The tray shows the latest refusal, and the first of each kind
/// opens a message box.
struct LimitReader {
    Threads& threads;
    desktop::TrayTexts& tray;
    desktop::Dialogs& dialogs;
    desktop::Pages& pages;
    std::set<LimitNotice::Kind> shown{};

    void operator()(std::string_view line);
};

}  // namespace tessolar::drive

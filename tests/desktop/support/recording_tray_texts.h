#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "desktop/support/recorded.h"
#include "desktop/tray_texts.h"

namespace tessolar::test {

/// Records every call, also one that repeats the text before it.
class RecordingTrayTexts : public desktop::TrayTexts {
public:
    Recorded<std::optional<std::string>> notices;
    Recorded<std::optional<std::string>> collab_statuses;
    std::atomic<int> refreshes = 0;

    /// What the menu would show now.
    [[nodiscard]] std::optional<std::string> notice() const { return notices.last().value_or(std::nullopt); }
    [[nodiscard]] std::optional<std::string> collab_status() const {
        return collab_statuses.last().value_or(std::nullopt);
    }

    void set_tray_notice(std::optional<std::string> text) override { notices.add(std::move(text)); }
    void set_tray_collab_status(std::optional<std::string> text) override { collab_statuses.add(std::move(text)); }
    void post_tray_refresh() override { ++refreshes; }
};

}  // namespace tessolar::test

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/guarded.h"
#include "base/result.h"
#include "desktop/event_loop.h"
#include "desktop/tray_texts.h"
#include "desktop/tray_view.h"
#include "drive/mount_state.h"
#include "settings/account.h"

namespace tessolar::app {

/// Keeps the tray's menu in step with the drive, the sign-in and the texts that other modules give it.
class Tray : public desktop::TrayTexts {
public:
    Tray(desktop::EventLoop& loop, desktop::TrayView& view, const settings::Account& account,
         std::function<drive::MountState()> mount_state);

    /// Shows the icon with its menu. Main thread only; refreshes do nothing until then.
    Result<> build_tray();

    void set_tray_notice(std::optional<std::string> notice) override;
    void set_tray_collab_status(std::optional<std::string> status) override;
    void post_tray_refresh() override;

private:
    using Text = Guarded<std::optional<std::string>>;

    void set_text(Text& text, const std::optional<std::string>& wanted);
    void refresh_tray();

    desktop::EventLoop& loop_;
    desktop::TrayView& view_;
    const settings::Account& account_;
    std::function<drive::MountState()> mount_state_;
    Text tray_notice_;
    Text tray_collab_status_;
    bool built_ = false;
};

}  // namespace tessolar::app

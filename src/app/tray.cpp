/*
 * Builds the tray's menu afresh from the current state at each refresh. The setters only store a
 * text and post a refresh to the event loop, where the menu is put together.
 */
#include "app/tray.h"

#include <utility>

#include "app/tray_menu.h"

namespace tessolar::app {

Tray::Tray(desktop::EventLoop& loop, desktop::TrayView& view, const settings::Account& account,
           std::function<drive::MountState()> mount_state)
    : loop_(loop), view_(view), account_(account), mount_state_(std::move(mount_state)) {}

Result<> Tray::build_tray() {
    TRY(view_.create());
    built_ = true;
    refresh_tray();
    return {};
}

void Tray::set_tray_notice(std::optional<std::string> notice) {
    set_text(tray_notice_, notice);
}

void Tray::set_tray_collab_status(std::optional<std::string> status) {
    set_text(tray_collab_status_, status);
}

void Tray::post_tray_refresh() {
    loop_.post([this] { refresh_tray(); });
}

void Tray::set_text(Text& text, const std::optional<std::string>& wanted) {
    // `exchange` returns the old text, so setting the same one again posts nothing. A refresh
    // reads the texts when it runs, so after several quick changes each shows the latest.
    if (text.exchange(wanted) != wanted) post_tray_refresh();
}

void Tray::refresh_tray() {
    if (!built_) return;
    view_.show_menu(tray_menu({
        .drive = mount_state_(),
        .signed_in = account_.counts_as_signed_in(),
        .notice = tray_notice_.copy(),
        .collab_status = tray_collab_status_.copy(),
    }));
}

}  // namespace tessolar::app

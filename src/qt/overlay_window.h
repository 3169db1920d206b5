#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "desktop/event_loop.h"
#include "desktop/overlay_window.h"
#include "qt/web_view.h"

namespace tessolar::qt {

class OverlayWindow final : public desktop::OverlayWindow {
public:
    OverlayWindow(desktop::EventLoop& loop, QWebEngineProfile& profile, app::Application& application)
        : loop_(loop), profile_(profile), application_(application) {}

    Result<void> open() override;
    [[nodiscard]] std::uintptr_t native_handle() const override { return native_handle_; }

    void place(desktop::Position position, desktop::Size size) override;
    void show() override { set_visible(true); }
    void hide() override { set_visible(false); }
    [[nodiscard]] bool is_visible() const override { return visible_; }

    void evaluate(std::string script) override;

private:
    void build();
    void set_visible(bool visible);
    /// Has `task` run on the main thread, if there is a window by then.
    void with_view(std::function<void(WebView&)> task);

    desktop::EventLoop& loop_;
    QWebEngineProfile& profile_;
    app::Application& application_;
    std::unique_ptr<WebView> view_;  ///< Main thread only.
    std::atomic<std::uintptr_t> native_handle_ = 0;
    std::atomic<bool> visible_ = false;
};

}  // namespace tessolar::qt

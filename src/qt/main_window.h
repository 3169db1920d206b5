#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "desktop/main_window.h"
#include "qt/web_view.h"

namespace tessolar::qt {

class MainWindow final : public desktop::MainWindow {
public:
    MainWindow(QWebEngineProfile& profile, app::Application& application)
        : profile_(profile), application_(application) {}

    Result<void> create(const std::string& url, bool visible) override;
    [[nodiscard]] bool exists() const override { return view_ != nullptr; }

    void unminimize() override;
    void show() override;
    void focus() override;
    void hide() override;

    void navigate(const std::string& url) override;
    [[nodiscard]] std::string current_url() const override;

    [[nodiscard]] Result<desktop::Position> outer_position() const override;
    [[nodiscard]] Result<desktop::Size> inner_size() const override;
    [[nodiscard]] bool is_maximized() const override;
    [[nodiscard]] std::optional<desktop::Monitor> current_monitor() const override;

    Result<void> set_minimum_size(config::LogicalSize size) override;
    Result<void> set_logical_size(config::LogicalSize size) override;
    Result<void> set_always_on_top(bool on) override;
    void set_inner_size(desktop::Size size) override;
    void set_outer_position(desktop::Position position) override;
    void set_maximized(bool on) override;

    /// Calls `then` once: when a page other than a packaged one, such as the start page, has loaded or failed to, or
    /// after `patience` from now if none has.
    void after_web_page(std::function<void()> then, std::chrono::milliseconds patience);

private:
    void set_state(Qt::WindowState state, bool on);

    QWebEngineProfile& profile_;
    app::Application& application_;
    std::unique_ptr<WebView> view_;
};

}  // namespace tessolar::qt

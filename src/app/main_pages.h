#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "desktop/event_loop.h"
#include "desktop/main_window.h"
#include "desktop/pages.h"

namespace tessolar::app {

/// Moves the main window among the pages of the web application. Every move goes through the packaged start page,
/// which checks that the service can be reached, so the user never sees the web view's own error page.
///
/// All but `create_main_window` may be called from any thread, never wait, and do nothing while there is no window.
class MainPages : public desktop::Pages {
public:
    MainPages(desktop::EventLoop& loop, desktop::MainWindow& window, std::string web_app_origin);

    Result<> create_main_window(std::string_view route, bool visible);

    void show_main_window();
    /// Brings the window forward on this route.
    void open_route(std::string_view route);
    void show_app_page() override;
    void open_setup_page() override;
    void open_settings_page();

private:
    void with_window(std::function<void()> task);
    void navigate_main(std::string_view route);
    [[nodiscard]] std::string start_page_for(std::string_view route) const;
    [[nodiscard]] std::string current_route() const;

    desktop::EventLoop& loop_;
    desktop::MainWindow& window_;
    std::string web_app_origin_;
};

}  // namespace tessolar::app

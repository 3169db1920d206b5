#include "app/main_pages.h"

#include <utility>

#include "app/routes.h"
#include "base/encoding.h"
#include "config/user_interface.h"

namespace tessolar::app {

MainPages::MainPages(desktop::EventLoop& loop, desktop::MainWindow& window, std::string web_app_origin)
    : loop_(loop), window_(window), web_app_origin_(std::move(web_app_origin)) {}

Result<> MainPages::create_main_window(std::string_view route, bool visible) {
    return window_.create(start_page_for(route), visible);
}

void MainPages::show_main_window() {
    with_window([this] {
        window_.unminimize();
        window_.show();
        window_.focus();
    });
}

void MainPages::open_route(std::string_view route) {
    show_main_window();
    with_window([this, route = std::string(route)] { navigate_main(route); });
}

void MainPages::show_app_page() {
    show_main_window();
    with_window([this] { navigate_main(current_route()); });
}

void MainPages::open_setup_page() {
    open_route(routes::setup);
}

void MainPages::open_settings_page() {
    open_route(routes::settings);
}

void MainPages::with_window(std::function<void()> task) {
    loop_.post([this, task = std::move(task)] {
        if (window_.exists()) task();
    });
}

void MainPages::navigate_main(std::string_view route) {
    window_.navigate(start_page_for(route));
}

std::string MainPages::start_page_for(std::string_view route) const {
    return formatted("{}?portal={}&next={}", config::start_page_url, percent_encode(web_app_origin_),
                     percent_encode(route));
}

std::string MainPages::current_route() const {
    const auto url = window_.current_url();
    if (!url.starts_with(web_app_origin_ + "/")) return std::string(routes::home);
    return url.substr(0, url.find('#')).substr(web_app_origin_.size());
}

}  // namespace tessolar::app

#pragma once

#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>
#include <string>
#include <string_view>

#include "app/application.h"

namespace tessolar::qt {

/// A window that is one web view, with the page bridge attached under the window's label. It never opens another
/// window, and it does not zoom.
class WebView final : public QWebEngineView {
public:
    struct Handlers {
        /// Whether the top frame may go to this address.
        std::function<bool(const std::string& url)> on_navigation;
        std::function<void(const std::string& url)> on_new_window = [](const std::string&) {};
        /// The window stays open unless this hides it.
        std::function<void()> on_close_request = [] {};
    };

    WebView(QWebEngineProfile& profile, app::Application& application, std::string_view label, Handlers handlers);

private:
    void closeEvent(QCloseEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* child, QEvent* event) override;

    Handlers handlers_;
};

}  // namespace tessolar::qt

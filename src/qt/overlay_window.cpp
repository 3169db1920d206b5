#include "qt/overlay_window.h"

#include <QGuiApplication>
#include <utility>

#include "config/user_interface.h"
#include "qt/pixels.h"
#include "qt/text.h"

namespace tessolar::qt {

namespace {

bool is_overlay_page(const std::string& url) {
    return url == config::overlay_page_url;
}

void make_a_layer(WebView& view) {
    // On Windows these come to WS_EX_TOOLWINDOW, WS_EX_TRANSPARENT and WS_EX_NOACTIVATE. An X11 window manager would
    // move a window that it manages away from the screen's edges.
    auto flags = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    flags.setFlag(Qt::X11BypassWindowManagerHint, QGuiApplication::platformName() == "xcb");
    view.setWindowFlags(flags);
    view.setAttribute(Qt::WA_TranslucentBackground);
    view.setAttribute(Qt::WA_ShowWithoutActivating);
    view.page()->setBackgroundColor(Qt::transparent);
}

desktop::Position centre_of(desktop::Position position, desktop::Size size) {
    return {position.x + static_cast<std::int32_t>(size.width / 2),
            position.y + static_cast<std::int32_t>(size.height / 2)};
}

}  // namespace

Result<void> OverlayWindow::open() {
    const auto built = desktop::ask_main_thread(loop_, [this] {
        build();
        return true;
    });
    if (!built) return fail("Tessolar is closing");
    return {};
}

void OverlayWindow::build() {
    visible_ = false;
    view_ = std::make_unique<WebView>(profile_, application_, config::overlay_window_label,
                                      WebView::Handlers{.on_navigation = is_overlay_page});
    make_a_layer(*view_);
    view_->load(url_to_qt(config::overlay_page_url));
    native_handle_ = view_->winId();
}

void OverlayWindow::place(desktop::Position position, desktop::Size size) {
    with_view([position, size](WebView& view) {
        // The corner of a maximised window lies just outside its screen.
        const auto& screen = screen_at(centre_of(position, size), *view.screen());
        view.setGeometry(QRect(to_scaled(position, screen), to_scaled(size, screen)));
    });
}

void OverlayWindow::set_visible(bool visible) {
    if (native_handle_ == 0) return;
    visible_ = visible;
    // Two threads show and hide the layer. Whichever task runs last leaves it as `visible_` says.
    with_view([this](WebView& view) {
        view.setVisible(visible_);
        if (visible_) view.raise();
        native_handle_ = view.winId();  // Qt may have replaced the window with one that the engine can draw on
    });
}

void OverlayWindow::evaluate(std::string script) {
    with_view([script = std::move(script)](WebView& view) { view.page()->runJavaScript(to_qt(script)); });
}

void OverlayWindow::with_view(std::function<void(WebView&)> task) {
    loop_.post([this, task = std::move(task)] {
        if (view_) task(*view_);
    });
}

}  // namespace tessolar::qt

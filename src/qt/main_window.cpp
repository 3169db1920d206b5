#include "qt/main_window.h"

#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <utility>

#include "config/user_interface.h"
#include "qt/pixels.h"
#include "qt/text.h"

namespace tessolar::qt {

namespace {

QSize to_qt_size(config::LogicalSize size) {
    return {size.width, size.height};
}

void add_browser_keys(WebView& view) {
    new QShortcut(QKeySequence(Qt::Key_F5), &view, &view, &WebView::reload);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), &view, &view, &WebView::reload);
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), &view, &view, &WebView::back);
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), &view, &view, &WebView::forward);
}

}  // namespace

Result<void> MainWindow::create(const std::string& url, bool visible) {
    if (view_) return fail("the main window already exists");
    const WebView::Handlers handlers{
        .on_navigation = std::bind_front(&app::Application::on_main_navigation, &application_),
        .on_new_window = std::bind_front(&app::Application::on_main_new_window, &application_),
        .on_close_request = std::bind_front(&app::Application::on_main_close_request, &application_),
    };
    view_ = std::make_unique<WebView>(profile_, application_, config::main_window_label, handlers);
    view_->setMinimumSize(to_qt_size(config::main_window_minimum_size));
    view_->resize(to_qt_size(config::main_window_size));
    add_browser_keys(*view_);
    navigate(url);
    if (visible) show();
    return {};
}

void MainWindow::after_web_page(std::function<void()> then, std::chrono::milliseconds patience) {
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    const auto call = [once] {
        if (*once) std::exchange(*once, nullptr)();
    };
    QObject::connect(view_.get(), &QWebEngineView::loadFinished, view_.get(), [this, call] {
        if (view_->url().scheme() != to_qt(config::packaged_scheme)) call();
    });
    QTimer::singleShot(patience, view_.get(), call);
}

void MainWindow::unminimize() {
    set_state(Qt::WindowMinimized, false);
}

void MainWindow::show() {
    view_->setVisible(true);
}

void MainWindow::focus() {
    view_->raise();
    view_->activateWindow();
}

void MainWindow::hide() {
    view_->hide();
}

void MainWindow::navigate(const std::string& url) {
    view_->load(url_to_qt(url));
}

std::string MainWindow::current_url() const {
    return url_from_qt(view_->url());
}

Result<desktop::Position> MainWindow::outer_position() const {
    return to_physical(view_->pos(), *view_->screen());
}

Result<desktop::Size> MainWindow::inner_size() const {
    return to_physical(view_->size(), *view_->screen());
}

bool MainWindow::is_maximized() const {
    return view_->isMaximized();
}

std::optional<desktop::Monitor> MainWindow::current_monitor() const {
    const auto& screen = *view_->screen();
    const auto work_area = screen.availableGeometry();
    return desktop::Monitor{.scale_factor = screen.devicePixelRatio(),
                            .work_area_origin = to_physical(work_area.topLeft(), screen),
                            .work_area_size = to_physical(work_area.size(), screen)};
}

Result<void> MainWindow::set_minimum_size(config::LogicalSize size) {
    view_->setMinimumSize(to_qt_size(size));
    return {};
}

Result<void> MainWindow::set_logical_size(config::LogicalSize size) {
    view_->resize(to_qt_size(size));
    return {};
}

Result<void> MainWindow::set_always_on_top(bool on) {
    // `QWidget::setWindowFlag` would hide the window and build it anew, so the system's window is told directly.
    view_->overrideWindowFlags(view_->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on));
    if (auto* window = view_->windowHandle()) window->setFlag(Qt::WindowStaysOnTopHint, on);
    return {};
}

void MainWindow::set_inner_size(desktop::Size size) {
    view_->resize(to_scaled(size, *view_->screen()));
}

void MainWindow::set_outer_position(desktop::Position position) {
    view_->move(to_scaled(position, screen_at(position, *view_->screen())));
}

void MainWindow::set_maximized(bool on) {
    set_state(Qt::WindowMaximized, on);
}

void MainWindow::set_state(Qt::WindowState state, bool on) {
    view_->setWindowState(view_->windowState().setFlag(state, on));
}

}  // namespace tessolar::qt

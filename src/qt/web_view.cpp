#include "qt/web_view.h"

#include <QCloseEvent>
#include <QWebEngineNewWindowRequest>
#include <QWheelEvent>
#include <utility>

#include "config/config.h"
#include "qt/page_bridge.h"
#include "qt/text.h"

namespace tessolar::qt {

namespace {

class GuardedPage final : public QWebEnginePage {
public:
    GuardedPage(QWebEngineProfile& profile, QObject* parent, std::function<bool(const std::string&)> may_go_to)
        : QWebEnginePage(&profile, parent), may_go_to_(std::move(may_go_to)) {}

private:
    // Frames may show what they like: the bridge does not reach them.
    bool acceptNavigationRequest(const QUrl& url, NavigationType /*type*/, bool is_top_frame) override {
        return !is_top_frame || may_go_to_(url_from_qt(url));
    }

    // Qt would copy these to standard error, and a page may well log a token.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel /*level*/, const QString& /*message*/, int /*line*/,
                                  const QString& /*source*/) override {}

    std::function<bool(const std::string&)> may_go_to_;
};

bool is_zoom_gesture(const QEvent& event) {
    return event.type() == QEvent::Wheel &&
           static_cast<const QWheelEvent&>(event).modifiers().testFlag(Qt::ControlModifier);
}

}  // namespace

WebView::WebView(QWebEngineProfile& profile, app::Application& application, std::string_view label, Handlers handlers)
    : handlers_(std::move(handlers)) {
    auto* page = new GuardedPage(profile, this, handlers_.on_navigation);
    PageBridge::attach(*page, application, label);
    // A request that nobody opens in a page is refused.
    connect(page, &QWebEnginePage::newWindowRequested, this, [this](const QWebEngineNewWindowRequest& request) {
        handlers_.on_new_window(url_from_qt(request.requestedUrl()));
    });
    setPage(page);
    setWindowTitle(to_qt(config::app_name));
}

void WebView::closeEvent(QCloseEvent* event) {
    event->ignore();
    handlers_.on_close_request();
}

// Input goes to a child widget, which the engine replaces whenever the page moves to another process.
void WebView::childEvent(QChildEvent* event) {
    if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
    QWebEngineView::childEvent(event);
}

bool WebView::eventFilter(QObject* child, QEvent* event) {
    return is_zoom_gesture(*event) || QWebEngineView::eventFilter(child, event);
}

}  // namespace tessolar::qt

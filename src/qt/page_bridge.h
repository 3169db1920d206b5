#pragma once

#include <QObject>
#include <QString>
#include <QWebEnginePage>
#include <string_view>

#include "app/application.h"

namespace tessolar::qt {

/// Carries one web view's requests to the application, and answers and events back. This is the program's security
/// boundary: the application decides who may do what, and the bridge is how it knows who is asking.
///
///     the page's world           a script world that the page cannot reach        this process
///     bridge/page_api.js  <-->   bridge/relay.js, in the top frame only    <-->   PageBridge
///                  CustomEvent (strings)                            QWebChannel
///
/// The window label comes from there being one bridge a view. The origin and the document's id come from the relay,
/// which runs inside the calling document. The view's own `url()` would not do: during a navigation it shows the new
/// address while the old page still runs. Likewise an answer or an event can arrive after its document has gone, so
/// each names the document that it is for, and both ends drop it when that is not the current one.
class PageBridge final : public QObject {
    Q_OBJECT

public:
    /// The page owns the bridge, which serves each document that it loads from now on.
    static void attach(QWebEnginePage& page, app::Application& application, std::string_view window_label);

    // The relay calls these. `call` is the page's own number for a request, which its answer repeats.
    Q_INVOKABLE void open(const QString& document, const QString& origin);
    Q_INVOKABLE void invoke(const QString& document, int call, const QString& command, const QString& arguments);
    Q_INVOKABLE void listen(const QString& document, int call, const QString& event);
    Q_INVOKABLE void unlisten(const QString& document, int call, uint listener);

Q_SIGNALS:
    /// `kind` is "answer" or "event" with JSON text, or "failure" with a user text. Events bear their `listen`'s call.
    void delivered(const QString& document, int call, const QString& kind, const QString& text);

private:
    PageBridge(QWebEnginePage& page, app::Application& application, std::string_view window_label);

    [[nodiscard]] bool is_current(const QString& document) const;
    void deliver(const QString& document, int call, const char* kind, std::string_view text);
    void answer(const QString& document, int call, const commands::Answer& answer);

    app::Application& application_;
    /// The document that the view shows.
    app::Caller caller_;
};

}  // namespace tessolar::qt

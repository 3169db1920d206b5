#pragma once

#include <QIcon>
#include <QWebEngineProfile>
#include <QWebEngineUrlSchemeHandler>

namespace tessolar::qt {

/// Serves the pages and the font that are built into the program, from a scheme of their own.
class PackagedFiles final : public QWebEngineUrlSchemeHandler {
public:
    /// Must come before the QApplication.
    static void register_scheme();
    static void serve_to(QWebEngineProfile& profile);

    void requestStarted(QWebEngineUrlRequestJob* request) override;

private:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
};

/// The content of a Qt resource, such as ":/ui/offline.html".
[[nodiscard]] QByteArray read_resource(const QString& name);

[[nodiscard]] QIcon program_icon();

}  // namespace tessolar::qt

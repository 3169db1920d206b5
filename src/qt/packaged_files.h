#pragma once

#include <QIcon>
#include <QImage>
#include <QWebEngineProfile>
#include <QWebEngineUrlSchemeHandler>
#include <vector>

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

/// The program's icon in each of its sizes. Decoding them takes a few milliseconds, on any thread.
[[nodiscard]] std::vector<QImage> decode_program_icon();
/// On the main thread.
[[nodiscard]] QIcon icon_of(const std::vector<QImage>& sizes);

}  // namespace tessolar::qt

#include "qt/packaged_files.h"

#include <QBuffer>
#include <QPixmap>
#include <QResource>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <algorithm>
#include <array>
#include <string_view>

#include "app/packaged_page.h"
#include "config/user_interface.h"
#include "qt/text.h"

namespace tessolar::qt {

namespace {

struct PackagedFile {
    std::string_view path;
    std::string_view content_type;
};

constexpr std::string_view html = "text/html";
constexpr std::array packaged_files{
    PackagedFile{"/geist-latin.woff2", "font/woff2"},
    PackagedFile{"/offline.html", html},
    PackagedFile{"/overlay.html", html},
};

QByteArray scheme_name() {
    return to_qt(config::packaged_scheme).toUtf8();
}

QByteArray content_of(const PackagedFile& file) {
    auto content = read_resource(":/ui" + to_qt(file.path));
    if (file.content_type != html) return content;
    return QByteArray::fromStdString(app::with_page_policy(content.toStdString()));
}

}  // namespace

void PackagedFiles::register_scheme() {
    QWebEngineUrlScheme scheme(scheme_name());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Not a `LocalScheme`: such a page could read the user's files, and could not ask the service whether it is there.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void PackagedFiles::serve_to(QWebEngineProfile& profile) {
    profile.installUrlSchemeHandler(scheme_name(), new PackagedFiles(&profile));
}

void PackagedFiles::requestStarted(QWebEngineUrlRequestJob* request) {
    const auto path = request->requestUrl().path().toStdString();
    const auto file = std::ranges::find(packaged_files, path, &PackagedFile::path);
    if (file == packaged_files.end()) {
        request->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* body = new QBuffer(request);
    body->setData(content_of(*file));
    request->reply(to_qt(file->content_type).toUtf8(), body);
}

QByteArray read_resource(const QString& name) {
    return QResource(name).uncompressedData();
}

// The format is named, so that Qt loads no image plugins to find out which it is.
std::vector<QImage> decode_program_icon() {
    std::vector<QImage> sizes;
    for (const auto* file : {":/icons/32x32.png", ":/icons/128x128.png", ":/icons/128x128@2x.png"}) {
        sizes.emplace_back(file, "PNG");
    }
    return sizes;
}

QIcon icon_of(const std::vector<QImage>& sizes) {
    QIcon icon;
    for (const auto& size : sizes) icon.addPixmap(QPixmap::fromImage(size));
    return icon;
}

}  // namespace tessolar::qt

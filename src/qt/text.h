/*
 * Converts text, paths and URLs in both directions, so that callers need not think about encodings
 * or separators.
 */
#pragma once

// Crossing between the program's UTF-8 and Qt's strings.

#include <QString>
#include <QUrl>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessolar::qt {

[[nodiscard]] inline QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline QString path_to_qt(const std::filesystem::path& path) {
    // Gives forward slashes, as Qt expects; UTF-16 keeps names that a Windows code page could not
    // hold.
    return QString::fromStdU16String(path.generic_u16string());
}

[[nodiscard]] inline std::filesystem::path path_from_qt(const QString& path) {
    return std::filesystem::path(path.toStdU16String()).make_preferred();
}

[[nodiscard]] inline QUrl url_to_qt(std::string_view url) {
    return QUrl(to_qt(url));
}

[[nodiscard]] inline std::string url_from_qt(const QUrl& url) {
    // The encoded form is plain ASCII, with other characters percent-encoded.
    return url.toEncoded().toStdString();
}

}  // namespace tessolar::qt

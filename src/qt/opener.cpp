#include "qt/opener.h"

#include <QDesktopServices>
#include <QFileInfo>

#include "qt/text.h"

namespace tessolar::qt {

namespace {

Result<void> hand_to_system(const QUrl& url) {
    if (!QDesktopServices::openUrl(url)) return fail("the system has no program that opens it");
    return {};
}

}  // namespace

Result<void> Opener::open_path(const std::filesystem::path& path) {
    // On Linux, Qt reports success as soon as it has started the desktop's helper, whatever that then finds.
    if (!QFileInfo::exists(path_to_qt(path))) return fail("it does not exist");
    return hand_to_system(QUrl::fromLocalFile(path_to_qt(path)));
}

Result<void> Opener::open_url(const std::string& url) {
    return hand_to_system(url_to_qt(url));
}

}  // namespace tessolar::qt

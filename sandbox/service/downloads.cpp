#include "sandbox/service/downloads.h"

#include <utility>

#include "sandbox/common/crypto.h"
#include "sandbox/service/json.h"

namespace tessolar::sandbox {

Downloads::Downloads(Service& service) : origin_(service.origin()) {
    service.route("GET", "/desktop/latest.json", [this](const Request&) {
        const auto release = published();
        const Json installer = {{"url", origin_ + "/desktop/installer"}, {"signature", to_base64(release.signature)}};
        return json_response({{"version", release.version}, {"platforms", {{release.platform, installer}}}});
    });
    service.route("GET", "/desktop/installer", [this](const Request&) {
        auto release = published();
        if (release.damaged && !release.installer.empty()) release.installer.back() ^= 1;
        return text_response(release.installer, "application/octet-stream");
    });

    service.route("POST", "/sandbox/release", with_json([this](const Request&, const Json& body) {
                      const auto old = published();
                      publish({body.value("version", old.version), body.value("platform", old.platform),
                               body.value("installer", old.installer), body.value("signature", old.signature),
                               body.value("damaged", false)});
                      return empty_response();
                  }));
}

void Downloads::publish(Release release) {
    const std::scoped_lock lock(mutex_);
    release_ = std::move(release);
}

Release Downloads::published() const {
    const std::scoped_lock lock(mutex_);
    return release_;
}

}  // namespace tessolar::sandbox

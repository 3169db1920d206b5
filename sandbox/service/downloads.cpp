/*
 * Serves one release over HTTP: a manifest, its signature and an installer, kept together as a
 * single value that all the routes share. A request works on its own copy, taken under the mutex,
 * and publishing swaps in a whole new value under the same mutex. The routes capture `this`, so
 * the object must stay alive for as long as the service can call them.
 */
#include "sandbox/service/downloads.h"

#include <utility>

#include "sandbox/service/json.h"

namespace tessolar::sandbox {

Downloads::Downloads(Service& service) : origin_(service.origin()) {
    const auto offered = [this](std::string Release::* part) {
        return [this, part](const Request&) {
            const auto release = published();
            if (!release.offered) return text_response("Not here.", "text/plain", 404);
            return text_response(release.*part, "application/octet-stream");
        };
    };
    service.route("GET", "/desktop/latest.json", offered(&Release::manifest));
    service.route("GET", "/desktop/latest.json.minisig", offered(&Release::manifest_signature));
    service.route("GET", "/desktop/installer", [this](const Request&) {
        auto release = published();
        // Flipping the lowest bit of the last byte keeps the length: a final 0x41 goes out as
        // 0x40. Only this request's copy changes, and back() needs a non-empty string.
        if (release.damaged && !release.installer.empty()) release.installer.back() ^= 1;
        return text_response(release.installer, "application/octet-stream");
    });

    // The sandbox's maker first leaves a signed release here, and the page later offers it.
    service.route(
        "POST", "/sandbox/release", with_json([this](const Request&, const Json& body) {
            const auto old = published();
            // Text fields left out keep their old values, while both flags fall back to false. So
            // a body of just {"offered": true} offers the release that was left here earlier.
            publish({body.value("manifest", old.manifest), body.value("manifestSignature", old.manifest_signature),
                     body.value("installer", old.installer), body.value("damaged", false),
                     body.value("offered", false)});
            // With exceptions turned off, text that is not JSON yields a discarded value, which is
            // no object, so the version is answered as null.
            const auto manifest = Json::parse(published().manifest, nullptr, false);
            return json_response({{"version", manifest.is_object() ? manifest.value("version", Json()) : Json()}});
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

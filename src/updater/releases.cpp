#include "updater/releases.h"

#include <utility>

#include "json/read.h"
#include "json/record.h"
#include "os/environment.h"
#include "os/introspection.h"
#include "updater/version.h"

namespace tessolar::updater {

namespace {

constexpr std::size_t mebibyte = std::size_t{1} << 20;
constexpr std::size_t largest_manifest = mebibyte;
constexpr std::size_t largest_installer = 1024 * mebibyte;

struct Installer {
    std::string url;
    std::string signature;
};
constexpr auto describe(json::Tag<Installer>) {
    return json::record("Installer", json::required("url", &Installer::url),
                        json::required("signature", &Installer::signature));
}

struct Manifest {
    std::string version;
    json::Map<Installer> platforms;
};
constexpr auto describe(json::Tag<Manifest>) {
    return json::record("Manifest", json::required("version", &Manifest::version),
                        json::required("platforms", &Manifest::platforms));
}

Result<Version> parse_version(const std::string& text) {
    const auto version = Version::parse(text);
    if (!version) return fail("{} is not a version", text);
    return *version;
}

}  // namespace

std::string platform_name() {
    return formatted("{}-{}", os::on_windows ? "windows" : "linux", os::architecture);
}

Releases::Releases(const config::Config& config)
    : config_(config),
      client_({.user_agent = config::user_agent(config), .extra_authority = config.extra_certificate_authority}) {}

Result<std::optional<Update>> Releases::check() const {
    TRY_ASSIGN(const auto text, fetch(config_.update_endpoint, largest_manifest));
    TRY_ASSIGN(const auto manifest, json::from_text<Manifest>(text));
    TRY_ASSIGN(const auto published, parse_version(manifest.version));
    TRY_ASSIGN(const auto running, parse_version(config_.version));
    if (published <= running) return std::nullopt;

    const auto installer = manifest.platforms.find(platform_name());
    if (installer == manifest.platforms.end()) return fail("there is no installer for {}", platform_name());
    return Update{manifest.version, installer->second.url, installer->second.signature};
}

Result<std::string> Releases::download(const Update& update) const {
    return fetch(update.url, largest_installer);
}

Result<std::string> Releases::fetch(const std::string& url, std::size_t size_limit) const {
    auto answer = client_.send({.url = url});
    if (!answer) return fail(answer.error().text);
    if (answer->status() != 200) return fail("the server answered with status {}", answer->status());
    auto body = answer->read_all(size_limit);
    if (!body) return fail(body.error().text);
    return *std::move(body);
}

}  // namespace tessolar::updater

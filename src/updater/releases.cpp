/*
 * Finds out whether a newer release exists and downloads its installer. `check` fetches the
 * manifest and its detached signature, verifies them, compares versions and picks this platform's
 * entry; the resulting `Update` is what `download` takes. Both steps hold the installer's address
 * to the host of the configured endpoint, and each body read has a size limit. The installer's own
 * signature is only passed along here, not checked.
 */
#include "updater/releases.h"

#include <utility>

#include "base/encoding.h"
#include "http/url.h"
#include "json/read.h"
#include "json/record.h"
#include "os/environment.h"
#include "os/file.h"
#include "os/introspection.h"
#include "updater/signature.h"
#include "updater/version.h"

namespace tessolar::updater {

namespace {

constexpr std::size_t mebibyte = std::size_t{1} << 20;
constexpr std::size_t largest_manifest = mebibyte;
constexpr std::size_t largest_signature = 4096;
// 1024 times 1048576, which is 1073741824 bytes.
constexpr std::uint64_t largest_installer = std::uint64_t{1024} * mebibyte;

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
    // Keyed by the names that `platform_name` builds.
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

Result<http::Url> parse_endpoint(const std::string& text) {
    auto endpoint = http::parse_url(text);
    // Everything later is compared with this address, so plain http is refused before the first
    // request.
    if (!endpoint || endpoint->scheme != "https") return fail("the update endpoint {} is not an https address", text);
    return *std::move(endpoint);
}

/// The installer is fetched from where the manifest came from, and from nowhere else.
bool is_on_host_of(const http::Url& endpoint, const http::Url& address) {
    // Host and port both have to match, so another port on the same host is refused, as is an
    // address that carries a user part.
    return address.scheme == "https" && address.host == endpoint.host && address.port == endpoint.port &&
           !address.has_user;
}

Result<std::string> installer_url(const http::Url& endpoint, const std::string& named) {
    // The manifest may name the installer relative to the endpoint, so the address is resolved
    // first and the host rule applied to the result.
    const auto url = http::resolve_url(endpoint, named);
    if (!url || !is_on_host_of(endpoint, *url))
        return fail("the installer's address {} is not on the update host", named);
    return url->text;
}

}  // namespace

std::string platform_name() {
    return formatted("{}-{}", os::on_windows ? "windows" : "linux", os::architecture);
}

std::string installer_comment(const Update& update) {
    return formatted("{} {} {}", config::app_name, update.version, platform_name());
}

// `config_` is a reference, so the configuration has to outlive this object.
Releases::Releases(const config::Config& config)
    : config_(config),
      client_({.user_agent = config::user_agent(config), .extra_authority = config.extra_certificate_authority}) {}

Result<std::optional<Update>> Releases::check() const {
    TRY_ASSIGN(const auto endpoint, parse_endpoint(config_.update_endpoint));
    TRY_ASSIGN(const auto text, fetch(endpoint.text, largest_manifest));
    TRY_ASSIGN(const auto signature, fetch(endpoint.text + ".minisig", largest_signature));
    // Checks the raw text before it is parsed, so no field of an unverified manifest is acted on.
    // The fetched signature is encoded first because `verify_signature` is given base64, the form
    // in which the manifest carries the installer's signature.
    TRY(verify_signature(text, to_base64(signature), config_.update_public_key));

    TRY_ASSIGN(const auto manifest, json::from_text<Manifest>(text));
    TRY_ASSIGN(const auto published, parse_version(manifest.version));
    TRY_ASSIGN(const auto running, parse_version(config_.version));
    // An equal or older release is no update: with 0.6.0 running, neither 0.6.0 nor 0.5.9 is
    // offered.
    if (published <= running) return std::nullopt;

    const auto installer = manifest.platforms.find(platform_name());
    // Reached only for a newer release, so a platform without an installer is no failure while the
    // running version is current.
    if (installer == manifest.platforms.end()) return fail("there is no installer for {}", platform_name());
    TRY_ASSIGN(auto url, installer_url(endpoint, installer->second.url));
    return Update{manifest.version, std::move(url), installer->second.signature};
}

Result<> Releases::download(const Update& update, const Path& file) const {
    TRY_ASSIGN(const auto endpoint, parse_endpoint(config_.update_endpoint));
    // `accepts` applies the rule of `installer_url` to the addresses the client asks about. It
    // captures `endpoint` by reference, which works because the call ends before `endpoint` does.
    auto answer = client_.send(
        {.url = update.url, .accepts = [&](const http::Url& address) { return is_on_host_of(endpoint, address); }});
    if (!answer) return fail(answer.error().text);
    if (answer->status() != 200) return fail("the server answered with status {}", answer->status());

    auto writer = os::FileWriter::create(file);
    if (!writer) return fail(writer.error().text);
    for (std::uint64_t size = 0;;) {
        const auto piece = answer->read();
        if (!piece) return fail(piece.error().text);
        // An empty piece marks the end of the body.
        if (piece->empty()) break;
        size += piece->size();
        // Counted before the write, so the file never grows past the limit: exactly 1073741824
        // bytes pass, and one more ends the download.
        if (size > largest_installer) return fail("the installer is larger than {} bytes", largest_installer);
        if (const auto written = writer->write(*piece); !written) return fail(written.error().text);
    }
    // The file counts as written only once `finish` succeeds, so its failure is passed on like
    // that of a write.
    if (const auto finished = writer->finish(); !finished) return fail(finished.error().text);
    return {};
}

Result<std::string> Releases::fetch(const std::string& url, std::size_t size_limit) const {
    auto answer = client_.send({.url = url});
    if (!answer) return fail(answer.error().text);
    if (answer->status() != 200) return fail("the server answered with status {}", answer->status());
    // The caller sets the limit, as a manifest may be far larger than a signature.
    auto body = answer->read_all(size_limit);
    if (!body) return fail(body.error().text);
    return *std::move(body);
}

}  // namespace tessolar::updater

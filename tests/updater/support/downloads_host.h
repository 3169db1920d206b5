#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "http/support/self_signed.h"
#include "os/support/temp_folder.h"
#include "sandbox/service/downloads.h"
#include "updater/support/signed_installer.h"

namespace tessolar::test {

/// The downloads host, over https with a certificate from an authority that the program is told to trust.
struct DownloadsHost {
    /// Offers the manifest "NAME.json" that the build signed, with the signature of that name and `ending`.
    void publish(std::string_view name, std::string_view ending = ".json.minisig") {
        downloads.publish({.manifest = minisign_file(std::string(name) + ".json"),
                           .manifest_signature = minisign_file(std::string(name) + std::string(ending)),
                           .installer = installer_bytes()});
    }

    /// By name: Wine's Schannel matches no certificate to an address.
    [[nodiscard]] std::string manifest_url() const {
        return replace_all(downloads.manifest_url(), "//127.0.0.1:", "//localhost:");
    }

    TempFolder folder;
    SelfSigned identity{"DNS:localhost"};
    std::pair<Path, Path> files = identity.write_to(folder.path());
    const Path& authority = files.first;
    sandbox::Service service{{.certificate = files.first, .private_key = files.second}};
    sandbox::Downloads& downloads = service.add<sandbox::Downloads>();
};

}  // namespace tessolar::test

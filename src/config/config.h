#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessolar::config {

/// The product's name as users see it.
inline constexpr std::string_view app_name = "Tessolar";
/// Names the application's own folders.
inline constexpr std::string_view identifier = "com.tessolar.desktop";
inline constexpr std::string_view package_name = "tessolar-desktop";

inline constexpr std::string_view share_link_scheme = "tessolar";

/// Everything that differs between a release, the sandbox and a test. It is fixed before the application is built:
/// the product takes `built_in_config()` as it is, and has no switch that changes it.
struct Config {
    /// The running version, a semantic version.
    std::string version;

    /// Where the service and its web application live: scheme and host, a port only if it is not the default one,
    /// no trailing "/". Pages of this origin, and no others, may invoke commands.
    std::string web_app_origin;
    /// What every device token begins with: three lower-case letters and "_".
    std::string token_prefix;

    /// The https address of the update manifest, whose signature lies beside it with ".minisig" appended.
    std::string update_endpoint;
    /// The minisign public key file that the manifest and the installers must be signed with, in base64. Empty:
    /// nothing can be installed.
    std::string update_public_key;
    /// Where users get the application by hand, written without a scheme.
    std::string download_page;

    /// The Sentry DSN that crash reports go to. Empty: none are kept or sent.
    std::string report_endpoint;

    /// The loopback port on which the Remote Script finds us.
    std::uint16_t link_port = 47931;
    /// A PEM file with one more certificate authority to trust. Always empty in the product.
    std::filesystem::path extra_certificate_authority;
};

/// The configuration that this program was built with (the `TESSOLAR_*` CMake settings).
[[nodiscard]] Config built_in_config();

/// How the program names itself to the servers that it asks, such as "tessolar-desktop/0.5.7".
[[nodiscard]] std::string user_agent(const Config& config);

}  // namespace tessolar::config

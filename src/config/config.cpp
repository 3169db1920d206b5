/*
 * Fills the configuration from the build's TESSOLAR_* macros and derives the user agent from it.
 */
#include "config/config.h"

namespace tessolar::config {

Config built_in_config() {
    // The link port and the extra certificate authority are not assigned below, so they keep their
    // defaults: 47931 and an empty path.
    Config config;
    config.version = TESSOLAR_VERSION;
    config.web_app_origin = TESSOLAR_WEB_APP_ORIGIN;
    config.token_prefix = TESSOLAR_TOKEN_PREFIX;
    config.update_endpoint = TESSOLAR_UPDATE_ENDPOINT;
    config.update_public_key = TESSOLAR_UPDATE_PUBLIC_KEY;
    config.download_page = TESSOLAR_DOWNLOAD_PAGE;
    config.report_endpoint = TESSOLAR_REPORT_ENDPOINT;
    return config;
}

std::string user_agent(const Config& config) {
    return std::string(package_name) + "/" + config.version;
}

}  // namespace tessolar::config

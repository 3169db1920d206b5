/*
 * Turns a DSN into the envelope address and public key that reports are sent with.
 */
#include "monitoring/endpoint.h"

#include "base/format.h"
#include "http/url.h"

namespace tessolar::monitoring {

std::optional<Endpoint> parse_dsn(std::string_view dsn) {
    const auto url = http::parse_url(dsn);
    if (!url || !url->is_web() || !url->has_user || url->path.ends_with('/')) return std::nullopt;

    const auto from_key = dsn.substr(dsn.find("//") + 2);
    // The last path segment is the project, and what precedes it is kept: "/a/7" becomes
    // "/a/api/7/envelope/". A path ending in a slash names no project and was refused above.
    const auto project_start = url->path.rfind('/') + 1;
    return Endpoint{
        .envelope_url = formatted("{}{}api/{}/envelope/", url->origin(), url->path.substr(0, project_start),
                                  url->path.substr(project_start)),
        .public_key = std::string(from_key.substr(0, from_key.find_first_of(":@"))),
    };
}

}  // namespace tessolar::monitoring

/*
 * Takes addresses apart with libcurl's URL parser and answers questions about the parts. Both
 * entry points make a fresh parser, feed it through `read_into` and let `url_of` copy the parts
 * out; a refusal at either step ends as an empty optional. No state outlives a call.
 */
#include "http/url.h"

#include <curl/curl.h>

#include <memory>

#include "base/format.h"
#include "base/text.h"

namespace tessolar::http {
namespace {

using Parser = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

/// libcurl would cut the text at a zero, and takes a backslash for a letter where a browser takes it for a slash.
bool is_ambiguous(std::string_view text) {
    return text.contains('\0') || text.substr(0, text.find_first_of("?#")).contains('\\');
}

/// Reads an address, relative to the one that the parser holds, if any.
bool read_into(const Parser& parser, std::string_view text) {
    // The parser is null when libcurl could not allocate it, so that is tested first. The copy
    // supplies the closing zero that a string_view need not have.
    return parser && !is_ambiguous(text) &&
           curl_url_set(parser.get(), CURLUPART_URL, std::string(text).c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
}

std::optional<std::string> part_of(const Parser& parser, CURLUPart part) {
    char* text = nullptr;
    // An absent part comes back as an error code too, so it also ends as nullopt.
    if (curl_url_get(parser.get(), part, &text, 0) != CURLUE_OK) return std::nullopt;
    // libcurl allocated the text; it is freed only after the result has copied it.
    const std::unique_ptr<char, decltype(&curl_free)> owner(text, curl_free);
    return text;
}

std::optional<std::uint16_t> port_of(const Parser& parser, std::string_view scheme) {
    const auto digits = part_of(parser, CURLUPART_PORT);
    if (!digits || (scheme == "http" && digits == "80") || (scheme == "https" && digits == "443")) return std::nullopt;
    return parse_number<std::uint16_t>(*digits);
}

std::optional<Url> url_of(const Parser& parser) {
    const auto text = part_of(parser, CURLUPART_URL);
    const auto host = part_of(parser, CURLUPART_HOST);
    if (!text || !host) return std::nullopt;

    const auto scheme = to_ascii_lower(part_of(parser, CURLUPART_SCHEME).value_or(""));
    return Url{
        .text = *text,
        .scheme = scheme,
        .has_user = part_of(parser, CURLUPART_USER) || part_of(parser, CURLUPART_PASSWORD),
        .host = to_ascii_lower(*host),
        .port = port_of(parser, scheme),
        .path = part_of(parser, CURLUPART_PATH).value_or("/"),
        .query = part_of(parser, CURLUPART_QUERY),
        .fragment = part_of(parser, CURLUPART_FRAGMENT),
    };
}

}  // namespace

std::string Url::origin() const {
    return port ? formatted("{}://{}:{}", scheme, host, *port) : formatted("{}://{}", scheme, host);
}

bool Url::is_loopback() const {
    // Keeps out names such as `127.example.com`, for which `set_connection` would otherwise switch
    // the proxy off.
    const bool is_numeric = host.find_first_not_of("0123456789.") == std::string::npos;
    return host == "localhost" || host.ends_with(".localhost") || host == "[::1]" ||
           (is_numeric && host.starts_with("127."));
}

std::optional<Url> parse_url(std::string_view text) {
    const Parser parser(curl_url(), curl_url_cleanup);
    if (!read_into(parser, text)) return std::nullopt;
    return url_of(parser);
}

std::optional<Url> resolve_url(const Url& base, std::string_view reference) {
    const Parser parser(curl_url(), curl_url_cleanup);
    if (!read_into(parser, base.text) || !read_into(parser, reference)) return std::nullopt;
    return url_of(parser);
}

}  // namespace tessolar::http

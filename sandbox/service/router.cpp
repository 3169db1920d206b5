/*
 * Picks a handler by method and path, and turns what it throws into a response. New routes go to
 * the front, so a later one wins over an earlier one that fits the same request. The handler is
 * copied out under the lock but called after its release, so a slow one holds up nobody.
 */
#include "sandbox/service/router.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace tessolar::sandbox {
namespace {

/// Takes "/piece" off the front of a path and gives "piece".
std::string_view take_piece(std::string_view& path) {
    // For "/a/b" the search finds the slash at 2, giving "a" and leaving "/b". Without a second
    // slash, min turns npos into the path's size.
    const auto end = std::min(path.find('/', 1), path.size());
    const auto piece = path.substr(1, end - 1);
    path.remove_prefix(end);
    return piece;
}

std::optional<TextMap> match(std::string_view pattern, std::string_view path) {
    TextMap params;
    while (!pattern.empty() && !path.empty()) {
        const auto wanted = take_piece(pattern);
        if (wanted.starts_with('*')) {
            params.emplace(wanted.substr(1), path.substr(1));
            return params;
        }
        const auto piece = take_piece(path);
        if (wanted.starts_with(':')) {
            params.emplace(wanted.substr(1), piece);
        } else if (wanted != piece) {
            return std::nullopt;
        }
    }
    if (!pattern.empty() || !path.empty()) return std::nullopt;
    return params;
}

}  // namespace

void Router::add(std::string method, std::string_view path, Handler handler) {
    const std::scoped_lock lock(mutex_);
    routes_.insert(routes_.begin(), {std::move(method), std::string(path), std::move(handler)});
}

Handler Router::find(Request& request) const {
    const std::scoped_lock lock(mutex_);
    for (const auto& route : routes_) {
        // A GET route answers HEAD as well.
        if (route.method != request.method && (route.method != "GET" || request.method != "HEAD")) continue;
        if (auto params = match(route.path, request.path)) {
            request.params = std::move(*params);
            return route.handler;
        }
    }
    throw not_found("There is nothing at this address.");
}

Response Router::serve(Request& request) const {
    try {
        return find(request)(request);
    } catch (const Refusal& refusal) {
        // Must be caught first, since a Refusal is also a std::exception and would otherwise
        // become a 500.
        return refusal.response();
    } catch (const std::exception& error) {
        return error_response(500, "stand_in_failed", error.what());
    }
}

}  // namespace tessolar::sandbox

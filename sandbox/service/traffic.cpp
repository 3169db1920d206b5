/*
 * Stands between connection and router: it logs a request, picks the fault that hits it, and lets
 * that fault or the route answer. The lock is held while admitting and while noting the status,
 * but not while answering, so a slow request does not block the rest. Log entries are shared, so a
 * status can still be written after forget() has emptied the log.
 */
#include "sandbox/service/traffic.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace tessolar::sandbox {
namespace {

// Tries each possible end for the first star. With "GET /a*c" and "GET /abbc" the prefix fits,
// then "c" is compared with "bbc", "bc" and "c", and the last one matches.
bool matches_text(std::string_view pattern, std::string_view text) {
    const auto star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == text;
    if (!text.starts_with(pattern.substr(0, star))) return false;
    // Going up to text.size() lets a star take the whole rest, which a pattern ending in a star
    // needs.
    for (auto rest = star; rest <= text.size(); ++rest) {
        if (matches_text(pattern.substr(star + 1), text.substr(rest))) return true;
    }
    return false;
}

bool matches(std::string_view pattern, const SeenRequest& request) {
    return matches_text(pattern, request.method + ' ' + request.target);
}

}  // namespace

// Only matching requests use up skip, and only real hits use up hits. With skip 1, hits 1 and
// chance 1, the first match passes, the second is hit and later ones pass. With chance 0.5, draws
// below 2^31 hit.
bool Traffic::Injection::hits(const SeenRequest& request) {
    if (when.hits <= 0 || !matches(pattern, request)) return false;
    if (when.skip > 0) {
        --when.skip;
        return false;
    }
    // The standard fixes the engine's numbers, but not what a distribution makes of them.
    if (static_cast<double>(dice()) >= when.chance * 0x1p32) return false;
    --when.hits;
    return true;
}

Fault Traffic::admit(const std::shared_ptr<SeenRequest>& request) {
    const std::scoped_lock lock(mutex_);
    if (keep_log_) log_.push_back(request);
    arrived_.notify_all();
    // Tested before the injections, so requests dropped here use up none of their counts.
    if (!reachable_ && !request->target.starts_with("/sandbox/")) return fault::drop();
    for (auto& injection : injections_) {
        if (injection.hits(*request)) return injection.fault;
    }
    return {};
}

Response Traffic::pass(Request& request, const Handler& serve) {
    const auto entry = std::make_shared<SeenRequest>(SeenRequest{
        .method = request.method, .target = request.target, .headers = request.headers, .body = request.body});
    const auto fault = admit(entry);
    auto response = fault ? fault(request, serve) : serve(request);

    // seen() may be copying this entry on another thread.
    const std::scoped_lock lock(mutex_);
    if (response.delivery != Delivery::dropped && response.delivery != Delivery::withheld) {
        entry->status = response.status;
    }
    return response;
}

void Traffic::inject(std::string pattern, Fault fault, When when) {
    const std::scoped_lock lock(mutex_);
    injections_.push_back({std::move(pattern), std::move(fault), when, std::mt19937(when.seed)});
}

void Traffic::clear_faults() {
    const std::scoped_lock lock(mutex_);
    injections_.clear();
}

void Traffic::set_reachable(bool reachable) {
    const std::scoped_lock lock(mutex_);
    reachable_ = reachable;
}

std::vector<SeenRequest> Traffic::seen(std::string_view pattern) const {
    const std::scoped_lock lock(mutex_);
    std::vector<SeenRequest> found;
    for (const auto& request : log_) {
        if (matches(pattern, *request)) found.push_back(*request);
    }
    return found;
}

bool Traffic::wait_for(std::string_view pattern, std::size_t count) const {
    const auto wanted = [&](const auto& request) { return matches(pattern, *request); };
    std::unique_lock lock(mutex_);
    // Requests logged before the call count too. With logging off the log stays empty, so only a
    // count of 0 succeeds.
    return arrived_.wait_for(lock, std::chrono::seconds(30),
                             [&] { return std::cmp_greater_equal(std::ranges::count_if(log_, wanted), count); });
}

void Traffic::forget() {
    const std::scoped_lock lock(mutex_);
    log_.clear();
}

}  // namespace tessolar::sandbox

#include "http/connection_pool.h"

#include <utility>

namespace tessolar::http {
namespace {

/// On the first transfer rather than when a client is made, which happens during the start: libcurl reads the
/// system's TLS settings here. Never undone: a name lookup that a stop has abandoned may still be running at the exit.
void start_libcurl() {
    [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
}

}  // namespace

ConnectionPool::Connections ConnectionPool::borrow() {
    start_libcurl();
    auto idle = idle_.lock();
    if (idle->empty()) return {curl_multi_init(), curl_multi_cleanup};
    auto connections = std::move(idle->back());
    idle->pop_back();
    return connections;
}

void ConnectionPool::give_back(Connections connections) {
    idle_.lock()->push_back(std::move(connections));
}

}  // namespace tessolar::http

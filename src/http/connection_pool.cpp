#include "http/connection_pool.h"

#include <utility>

namespace tessolar::http {

ConnectionPool::ConnectionPool() {
    // Never undone: a name lookup that a stop has abandoned may still be running at the exit.
    [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
}

ConnectionPool::Connections ConnectionPool::borrow() {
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

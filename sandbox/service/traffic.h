#pragma once

#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/service/faults.h"
#include "sandbox/service/service.h"

namespace tessolar::sandbox {

/// Every request passes here before its route: it is logged, and meets the faults that were injected.
class Traffic {
public:
    explicit Traffic(bool keep_log) : keep_log_(keep_log) {}

    Response pass(Request& request, const Handler& serve);

    void inject(std::string pattern, Fault fault, When when);
    void clear_faults();
    void set_reachable(bool reachable);

    [[nodiscard]] std::vector<SeenRequest> seen(std::string_view pattern) const;
    [[nodiscard]] bool wait_for(std::string_view pattern, std::size_t count) const;
    void forget();

private:
    struct Injection {
        std::string pattern;
        Fault fault;
        When when;
        std::mt19937 dice;

        bool hits(const SeenRequest& request);
    };

    /// Logs the request, and gives the fault that hits it, if any.
    Fault admit(const std::shared_ptr<SeenRequest>& request);

    bool keep_log_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<std::shared_ptr<SeenRequest>> log_;
    std::list<Injection> injections_;
    bool reachable_ = true;
};

}  // namespace tessolar::sandbox

#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/service/http.h"

namespace tessolar::sandbox {

/// Finds the handler of a request. Routes may be added while requests are served.
class Router {
public:
    void add(std::string method, std::string_view path, Handler handler);

    /// Never throws: a `Refusal` becomes its response, any other exception a 500.
    Response serve(Request& request) const;

private:
    struct Route {
        std::string method;
        std::string path;
        Handler handler;
    };

    /// Fills the request's `params`.
    Handler find(Request& request) const;

    mutable std::mutex mutex_;
    std::vector<Route> routes_;
};

}  // namespace tessolar::sandbox

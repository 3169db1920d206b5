#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "sandbox/service/http.h"

// For files of routes only: this header is slow to compile.

namespace tessolar::sandbox {

using Json = nlohmann::json;
using JsonHandler = std::function<Response(Request&, const Json& body)>;

Response json_response(const Json& value, int status = 200);

/// Parses the body; no body reads as {}. A missing or mistyped member that the handler asks for is answered with 400.
Handler with_json(JsonHandler handler);

}  // namespace tessolar::sandbox

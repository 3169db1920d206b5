#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessolar::sandbox {

using TextMap = std::map<std::string, std::string, std::less<>>;

/// Takes the next piece of a body; false stops the reading.
using BodySink = std::function<bool(std::string_view)>;

struct Request {
    std::string method;  ///< Any method, WebDAV's too.
    std::string target;  ///< Path and query as they were sent.
    std::string path;    ///< Percent-decoded.
    TextMap query;
    TextMap headers;  ///< By lower-case name. The values are percent-decoded.
    TextMap params;   ///< What the route's `:name` and `*name` pieces stood for.
    std::string body;

    /// The body of a PUT is not in `body`: this streams it, once. False when it did not arrive whole.
    std::function<bool(const BodySink&)> receive;

    /// Empty when absent.
    [[nodiscard]] std::string header(std::string_view lower_case_name) const;
    [[nodiscard]] std::string query_value(std::string_view name) const;
};

/// How much of a response reaches the client. Only faults ask for anything but `whole`.
enum class Delivery { whole, damaged, broken_off, stalled, dropped, withheld };

struct Response {
    int status = 200;
    std::string content_type;
    std::string body;
    std::filesystem::path file;  ///< When set, it is streamed in place of `body`. Ranges are honoured.
    TextMap headers;
    Delivery delivery = Delivery::whole;
};

using Handler = std::function<Response(Request&)>;

Response empty_response(int status = 204);
Response text_response(std::string body, std::string content_type = "text/plain", int status = 200);
Response file_response(std::filesystem::path file, std::string content_type = "application/octet-stream");

/// The service's error JSON. `details` is JSON text, or empty for none.
Response error_response(int status, std::string_view code, std::string_view message, std::string_view details = {});

/// Thrown by a handler to answer with the service's error JSON.
class Refusal : public std::runtime_error {
public:
    Refusal(int status, std::string_view code, const std::string& message, std::string_view details = {})
        : std::runtime_error(message), response_(error_response(status, code, message, details)) {}

    [[nodiscard]] const Response& response() const { return response_; }

private:
    Response response_;
};

inline Refusal bad_request(const std::string& message) {
    return {400, "bad_request", message};
}

inline Refusal not_found(const std::string& message) {
    return {404, "not_found", message};
}

}  // namespace tessolar::sandbox

/*
 * Builds the responses that handlers return and reads values out of a request's maps. The other
 * builders all end in text_response, which fills in status, type and body; file_response then sets
 * the file to stream. with_json adapts a handler that wants a parsed body to the plain Handler
 * form.
 */
#include "sandbox/service/http.h"

#include <utility>

#include "sandbox/service/json.h"

namespace tessolar::sandbox {
namespace {

std::string value_in(const TextMap& map, std::string_view key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second;
}

}  // namespace

std::string Request::header(std::string_view lower_case_name) const {
    return value_in(headers, lower_case_name);
}

std::string Request::query_value(std::string_view name) const {
    return value_in(query, name);
}

Response empty_response(int status) {
    return text_response({}, {}, status);
}

Response text_response(std::string body, std::string content_type, int status) {
    Response response;
    response.status = status;
    response.content_type = std::move(content_type);
    response.body = std::move(body);
    return response;
}

Response file_response(std::filesystem::path file, std::string content_type) {
    auto response = text_response({}, std::move(content_type));
    response.file = std::move(file);
    return response;
}

Response json_response(const Json& value, int status) {
    // The replace handler writes U+FFFD for bytes that are not UTF-8; the default one would throw
    // on them.
    return text_response(value.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json", status);
}

Response error_response(int status, std::string_view code, std::string_view message, std::string_view details) {
    Json body = {{"error", code}, {"message", message}};
    // Parsed, so that the details arrive as nested JSON and not as a quoted string.
    if (!details.empty()) body["details"] = Json::parse(details);
    return json_response(body, status);
}

Handler with_json(JsonHandler handler) {
    return [handler = std::move(handler)](Request& request) {
        if (!request.body.empty() && request.header("content-type") != "application/json") {
            throw bad_request("The body must be sent as application/json.");
        }
        try {
            // The handler runs inside the try as well, because its own at() calls and conversions
            // throw Json::exception just as the parser does.
            return handler(request, request.body.empty() ? Json::object() : Json::parse(request.body));
        } catch (const Json::exception& error) {
            throw bad_request(error.what());
        }
    };
}

}  // namespace tessolar::sandbox

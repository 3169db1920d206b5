/*
 * Builds the ready-made faults, which are functions that receive a request together with the
 * handler that would serve it. Whether the request takes effect depends on whether the fault calls
 * that handler. Damage on the way back is not done here: the response is just marked with a
 * Delivery value for the code that sends it. Uploads are treated separately where the body that
 * matters is the incoming one.
 */
#include "sandbox/service/faults.h"

#include <cstdlib>
#include <utility>

namespace tessolar::sandbox::fault {
namespace {

Response delivered(Response response, Delivery delivery) {
    response.delivery = delivery;
    return response;
}

Fault in_place_of_serving(Response response) {
    // The handler is ignored, so the request has no effect. The stored response is copied for each
    // hit, and the fault can be used repeatedly.
    return [response = std::move(response)](Request&, const Handler&) { return response; };
}

Fault after_serving(Delivery delivery) {
    return [delivery](Request& request, const Handler& serve) { return delivered(serve(request), delivery); };
}

bool is_upload(const Request& request) {
    return request.method == "PUT";
}

}  // namespace

Fault answer(int status, std::string body) {
    return in_place_of_serving(text_response(std::move(body), "text/plain", status));
}

Fault refuse(int status, std::string_view code, std::string_view message, std::string_view details) {
    return in_place_of_serving(error_response(status, code, message, details));
}

Fault hang() {
    return in_place_of_serving(delivered({}, Delivery::withheld));
}

Fault drop() {
    return in_place_of_serving(delivered({}, Delivery::dropped));
}

Fault lose_answer() {
    return after_serving(Delivery::dropped);
}

Fault stall() {
    return after_serving(Delivery::stalled);
}

Fault break_off() {
    return [](Request& request, const Handler& serve) {
        if (!is_upload(request)) return delivered(serve(request), Delivery::broken_off);
        const auto half = std::strtoull(request.header("content-length").c_str(), nullptr, 10) / 2;
        std::uint64_t received = 0;
        // Reads until at least half has arrived, then stops by returning false. With a length of
        // 10 and pieces of 4 bytes, it goes on after 4 and stops after 8. The handler never runs,
        // so nothing is stored.
        request.receive([&](std::string_view piece) { return (received += piece.size()) < half; });
        return delivered({}, Delivery::dropped);
    };
}

Fault damage() {
    return [](Request& request, const Handler& serve) {
        if (!is_upload(request)) return delivered(serve(request), Delivery::damaged);
        // Wraps the request's own receive function, so the handler reads as usual and cannot tell.
        // The old function is copied into the lambda before it is replaced.
        request.receive = [receive = request.receive](const BodySink& sink) {
            bool damaged = false;
            return receive([&](std::string_view piece) {
                // Empty pieces are passed on without using up the one change, because the test for
                // them comes first. After the first real piece, exchange() returns true and the
                // rest goes through as it came.
                if (piece.empty() || std::exchange(damaged, true)) return sink(piece);
                // Inverts the first byte, so 0x41 arrives as 0xBE, and sends it as a piece of its
                // own. If the sink declines that piece, the remainder is not sent.
                return sink(std::string(1, static_cast<char>(~piece[0]))) && sink(piece.substr(1));
            });
        };
        return serve(request);
    };
}

Fault before(std::function<void()> action) {
    return [action = std::move(action)](Request& request, const Handler& serve) {
        action();
        return serve(request);
    };
}

}  // namespace tessolar::sandbox::fault

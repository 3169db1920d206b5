/*
 * Runs the service as a program until SIGINT or SIGTERM arrives. The command line is read into
 * Arguments, from which the service is built and given its parts; its origin then goes to standard
 * output, and the main thread waits. Exceptions from any of these steps reach main, which prints
 * the message and returns 1.
 */
#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>
#include <csignal>
#include <iostream>
#include <span>
#include <stdexcept>

#include "sandbox/service/downloads.h"
#include "sandbox/service/drives.h"
#include "sandbox/service/report_intake.h"
#include "sandbox/service/routes.h"
#include "sandbox/service/service.h"

namespace {

using namespace tessolar::sandbox;

struct Arguments {
    ServiceOptions service;
    std::filesystem::path page;
};

Arguments read_arguments(std::span<char* const> words) {
    Arguments arguments;
    arguments.service.log_requests = false;
    // Options come in pairs, so the loop moves on by two words. The size check must come before
    // words[1] and the subspan, which would both run past a lone last word.
    for (; !words.empty(); words = words.subspan(2)) {
        const std::string name = words[0];
        if (words.size() < 2) throw std::invalid_argument(name + " needs a value");
        const std::string value = words[1];
        if (name == "--certificate") {
            arguments.service.certificate = value;
        } else if (name == "--key") {
            arguments.service.private_key = value;
        } else if (name == "--page") {
            arguments.page = value;
        } else if (name == "--port") {
            arguments.service.port = static_cast<std::uint16_t>(std::stoul(value));
        } else if (name == "--token-prefix") {
            arguments.service.token_prefix = value;
        } else {
            throw std::invalid_argument("unknown option " + name);
        }
    }
    return arguments;
}

void serve_until_told_to_stop(const Arguments& arguments) {
    asio::io_context context;
    asio::signal_set signals(context, SIGINT, SIGTERM);
    // The handler is empty because its completion alone leaves the context without work, which
    // ends the run below.
    signals.async_wait([](asio::error_code /*error*/, int /*signal*/) {});

    Service service(arguments.service);
    service.add<Downloads>();
    service.add<ReportIntake>();
    service.add<Drives>();
    if (!arguments.page.empty()) add_page_routes(service, arguments.page);
    // Flushed, as a reader at the other end of a pipe could otherwise wait for the buffered line
    // while run blocks.
    std::cout << service.origin() << '\n' << std::flush;
    context.run();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        serve_until_told_to_stop(read_arguments({argv + 1, argv + argc}));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "tessolar-sandbox-service: " << error.what() << '\n';
        return 1;
    }
}

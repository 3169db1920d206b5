// An engine that behaves as script.txt beside it says, one line a request, counted across its processes:
//
//     answer JSON   answers that object, with the request's id in serve mode
//     say TEXT      writes that line as it stands
//     fail TEXT     writes that to standard error and exits with 3
//     last          answers, and then ends
//     hang
//
// After the script it answers its arguments, and exits with 1 when that was its one command. Each request is first
// appended to log.txt.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "base/text.h"
#include "json/read.h"
#include "json/write.h"
#include "os/environment.h"
#include "os/file.h"

namespace tessolar::test {
namespace {

Path beside_program(const char* name) {
    return os::program_path().value().parent_path() / name;
}

/// The contents of the JSON files among the arguments, which may be gone by the time that the test looks.
json::Array list_files(const json::Value& arguments) {
    json::Array lists;
    for (const auto& argument : arguments.elements()) {
        if (!argument.text().ends_with(".json")) continue;
        if (const auto text = os::read_file(to_path(argument.text()))) lists.push_back(json::parse(*text).value());
    }
    return lists;
}

std::string log_and_take_step(const json::Value& arguments, bool serving) {
    const auto log = beside_program("log.txt");
    const auto earlier = static_cast<std::size_t>(std::ranges::count(os::read_file(log).value_or(""), '\n'));
    const json::Value entry = json::Object{
        {"args", arguments}, {"serving", serving}, {"process", os::process_id()}, {"lists", list_files(arguments)}};
    std::ofstream(log, std::ios::app | std::ios::binary) << json::compact(entry) + '\n';

    const auto script = os::read_file(beside_program("script.txt")).value_or("");
    const auto steps = split(script, '\n');
    return std::string(earlier < steps.size() ? steps[earlier] : "");
}

void handle(const json::Value& arguments, const json::Value& id) {
    const auto step = log_and_take_step(arguments, !id.is_null());
    const auto text = step.substr(step.find(' ') + 1);

    if (step == "hang") std::this_thread::sleep_for(std::chrono::hours(1));
    if (step.starts_with("fail")) {
        std::cerr << text << std::flush;
        std::_Exit(3);
    }
    if (step.starts_with("say")) {
        std::cout << text << '\n' << std::flush;
        return;
    }

    auto answer = step.starts_with("answer") ? json::parse(text).value() : json::Object{{"args", arguments}};
    if (!id.is_null()) answer.set("id", id);
    std::cout << json::compact(answer) << '\n' << std::flush;
    if (step == "last") std::_Exit(0);
}

int run(std::vector<std::string> arguments) {
    arguments.erase(arguments.begin());
    if (arguments != std::vector<std::string>{"serve"}) {
        handle(arguments, nullptr);
        return 1;
    }
    for (std::string line; std::getline(std::cin, line);) {
        const auto request = json::parse(line).value();
        handle(request["args"], request["id"]);
    }
    return 0;
}

}  // namespace
}  // namespace tessolar::test

int main(int argc, char** argv) {
    return tessolar::test::run(tessolar::os::launch_arguments(argc, argv));
}

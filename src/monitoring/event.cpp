/*
 * Builds the JSON of events and session updates. An event is made in two steps: blank_event
 * gathers what is known about the process at any time, and with_problem adds the fault and its
 * time. The split lets a crash event be prepared while the process is still healthy and completed
 * in a later run. Nothing is masked here; that is left to the caller.
 */
#include "monitoring/event.h"

#include <algorithm>
#include <ranges>
#include <typeinfo>

#include "base/encoding.h"
#include "base/format.h"
#include "base/path.h"
#include "base/random.h"
#include "base/stamps.h"
#include "os/environment.h"
#include "os/introspection.h"

namespace tessolar::monitoring {

namespace {

constexpr const char* environment = "production";

std::string address_text(std::uint64_t address) {
    return formatted("{:#x}", address);
}

/// What symbol servers file a module's debug information under: the start of its build id, read as a GUID whose first
/// three fields are little-endian.
std::string debug_id(const os::LoadedModule& module) {
    // A build id shorter than 16 bytes is filled up with zeros, and a longer one is cut. The bytes
    // 01 to 10 in hexadecimal give "04030201-0605-0807-090a-0b0c0d0e0f10", and an age of 1 appends
    // "-1".
    std::string guid = module.build_id;
    guid.resize(16, '\0');
    const auto field = [&](std::size_t start, std::size_t size, bool little_endian) {
        auto bytes = guid.substr(start, size);
        if (little_endian) std::ranges::reverse(bytes);
        return to_lower_hex(bytes);
    };
    const auto id = formatted("{}-{}-{}-{}-{}", field(0, 4, true), field(4, 2, true), field(6, 2, true),
                              field(8, 2, false), field(10, 6, false));
    return module.age == 0 ? id : formatted("{}-{:x}", id, module.age);
}

json::Array debug_images() {
    json::Array images;
    // Stack addresses mean nothing without the start of their module, since it can differ from run
    // to run. The list holds only what is loaded at the time of the call.
    for (const auto& module : os::loaded_modules()) {
        images.emplace_back(json::Object{
            {"type", os::on_windows ? "pe" : "elf"},
            {"code_file", to_text(module.file.filename())},
            {"debug_id", debug_id(module)},
            {"image_addr", address_text(module.start)},
            {"image_size", module.size},
        });
    }
    return images;
}

json::Object contexts() {
    return {
        {"os", json::Object{{"name", os::on_windows ? "Windows" : "Linux"}, {"version", os::system_version()}}},
        {"device", json::Object{{"arch", os::architecture}}},
        {"runtime", json::Object{{"name", "C++"}, {"version", formatted("{}", __cplusplus)}}},
    };
}

json::Value exception_of(const Problem& problem) {
    json::Value exception = json::Object{
        {"type", problem.type},
        {"value", problem.text},
        {"mechanism", json::Object{{"type", "generic"}, {"handled", problem.kind == Problem::Kind::error}}},
    };
    json::Array frames;
    // The protocol wants the outermost call first, while the stack starts with the innermost.
    for (const auto address : std::views::reverse(problem.stack)) {
        frames.emplace_back(json::Object{{"instruction_addr", address_text(address)}});
    }
    // Without addresses the member is left out rather than sent with an empty list.
    if (!frames.empty()) exception.set("stacktrace", json::Object{{"frames", frames}});
    return exception;
}

}  // namespace

Problem problem_from(const std::exception_ptr& exception, Problem::Kind kind) {
    try {
        // The pointer must not be null, as rethrowing a null one is undefined. The reference keeps
        // the thrown object's own class for typeid, so a std::runtime_error is not named
        // std::exception.
        std::rethrow_exception(exception);
    } catch (const std::exception& caught) {
        return {kind, os::type_name(typeid(caught)), caught.what()};
    } catch (...) {
        return {kind, "unknown exception", ""};
    }
}

json::Value blank_event(std::string_view release) {
    // The id is drawn here and not when the event is sent. A crash record therefore keeps one id,
    // and sending it again at a later start repeats that id.
    return json::Object{
        {"event_id", random_id()}, {"platform", "native"},
        {"release", release},      {"environment", environment},
        {"contexts", contexts()},  {"debug_meta", json::Object{{"images", debug_images()}}},
    };
}

json::Value with_problem(json::Value event, const Problem& problem, WallTime when) {
    event.set("timestamp", format_utc_timestamp(when));
    // Only a crash is fatal. An escaped exception has the level "error" like a deliberate report,
    // but is marked as not handled.
    event.set("level", problem.kind == Problem::Kind::crash ? "fatal" : "error");
    json::Value exceptions;
    exceptions.push_back(exception_of(problem));
    event.set("exception", json::Object{{"values", exceptions}});
    return event;
}

json::Value session_update(const Session& session, std::string_view release, std::string_view status, WallTime when) {
    return json::Object{
        {"sid", session.id},
        {"init", status == "ok"},
        {"started", format_utc_timestamp(session.started)},
        {"timestamp", format_utc_timestamp(when)},
        {"status", status},
        {"errors", session.errors},
        {"attrs", json::Object{{"release", release}, {"environment", environment}}},
    };
}

}  // namespace tessolar::monitoring

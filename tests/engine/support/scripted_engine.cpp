/*
 * Sets up a folder with a copy of the scripted program and its script, and reads back the log that
 * the program leaves there. The log is parsed afresh on each call, and history and
 * any_process_runs both build on requests.
 */
#include "engine/support/scripted_engine.h"

#include <algorithm>

#include "base/support/locations.h"
#include "base/support/results.h"
#include "base/text.h"
#include "json/read.h"
#include "os/file.h"

namespace tessolar::test {

ScriptedEngine::ScriptedEngine(const std::vector<std::string>& script, bool one_shot)
    : engine({.program_folder = folder.path(), .one_shot = one_shot}, clock) {
    // The engine member is already constructed here, so the program only has to be in place before
    // the first request.
    const auto program = folder.path() / formatted("tessolar-engine{}", os::program_suffix);
    must(os::copy_file(built_program("scripted-engine"), program));
    put_file(folder.path() / "script.txt", join(script, "\n"));
}

json::Array ScriptedEngine::requests() const {
    // Before the first request there is no log, which counts as no entries.
    const auto log = os::read_file(folder.path() / "log.txt").value_or("");
    json::Array entries;
    for (const auto line : split(log, '\n')) {
        if (auto entry = json::parse(line)) entries.push_back(*std::move(entry));
    }
    return entries;
}

std::vector<std::string> ScriptedEngine::history() const {
    std::vector<std::string> lines;
    for (const auto& request : requests()) {
        lines.push_back((request["serving"] == true ? "serve " : "once ") + request["args"][0].text());
    }
    return lines;
}

bool ScriptedEngine::any_process_runs() const {
    return std::ranges::any_of(requests(), [](const json::Value& request) {
        return os::is_running(static_cast<std::uint32_t>(request["process"].as_u64().value()));
    });
}

}  // namespace tessolar::test

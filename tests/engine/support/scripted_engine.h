#pragma once

#include <string>
#include <vector>

#include "base/support/test_clock.h"
#include "engine/engine.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {

/// An engine client whose program follows a script (see tests/engine/scripted_engine.cpp). In serve mode the first
/// step of each process goes to the start check; an empty step answers the request's arguments.
struct ScriptedEngine {
    explicit ScriptedEngine(const std::vector<std::string>& script = {}, bool one_shot = false);

    /// What the program was asked so far, each with `args`, `serving`, `process` and `lists`.
    [[nodiscard]] json::Array requests() const;
    /// The same in short, such as "serve version" or "once pack".
    [[nodiscard]] std::vector<std::string> history() const;
    [[nodiscard]] bool any_process_runs() const;

    TempFolder folder;
    TestClock clock;
    engine::Engine engine;
};

}  // namespace tessolar::test

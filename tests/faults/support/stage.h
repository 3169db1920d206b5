#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "collab/support/computer.h"
#include "json/value.h"

namespace tessolar::test {

/// One fresh world in which a flow is about to run on one computer, and what to look for afterwards.
struct Stage {
    World world;
    std::vector<std::unique_ptr<Computer>> computers;
    Computer* runner = nullptr;     ///< On whose disk the flow runs.
    std::vector<std::string> flow;  ///< Its name and arguments for the flow program.
    /// The id of the project that the flow works on: the flow's first argument, unless the flow makes the project.
    std::function<std::string(Stage&)> project = [](Stage& stage) { return stage.flow.at(1); };
    /// The bytes that the user saved last, which must always be somewhere in the project folder.
    std::string last_save;
    /// What the sample "Samples/kick.wav" may hold, whole, whenever it is there.
    std::vector<std::string> whole_samples{"boom"};
    /// A record that the scene damaged on purpose, which may stay so until the flow has done its work.
    std::optional<Path> damaged;
    /// Whether the project is on the computer before the flow, so that the project list must always name it.
    bool listed = true;
    /// Whether the work that the flow is for has been done: a success promises it.
    std::function<bool(Stage&)> done;
    /// Whether what a successful answer says is so.
    std::function<bool(Stage&, const json::Value& answer)> holds = [](Stage&, const json::Value&) { return true; };
    /// Whether the flow, once it has done its work, answers a success when it runs again.
    bool repeatable = true;
    /// Whether the flow replaces the set at the user's word without reading it first, as going back from a merge or
    /// switching to the room's version does. A save that Live made before the set was replaced is then kept exactly
    /// among the kept copies, as all else that the set held, and nothing drafts it.
    bool replaces_unread = false;
    /// What holds after a run that no fault hit, beyond `done`.
    std::function<bool(Stage&)> as_planned = [](Stage&) { return true; };

    Computer& add(std::string_view user_name) {
        return *computers.emplace_back(std::make_unique<Computer>(world, user_name));
    }
};

/// Builds a stage, with its flow's name as the first word of `Stage::flow`.
struct Scene {
    std::string name;
    std::function<void(Stage&)> build;
};

inline void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.name;
}

/// The files below a folder, its sub-folders' included.
[[nodiscard]] std::vector<Path> files_below(const Path& folder);
[[nodiscard]] std::vector<Path> ending_in(const std::vector<Path>& files, std::string_view ending);

/// The scenes of every flow that the sweep runs.
[[nodiscard]] std::vector<Scene> scenes();

}  // namespace tessolar::test

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/answers.h"
#include "engine/engine.h"

/// The set engine's commands. Each blocks until the engine has answered, and fails with a sentence for the user.
namespace tessolar::engine {

/// What changed between two sets.
struct EngineDiff {
    std::string summary;
    /// The engine's whole description, which is stored and sent but never read here.
    json::Value diff;
};

/// The three sets of a three-way comparison.
struct Sides {
    Path base;
    Path mine;
    Path theirs;
};

/// What the engine has to know about plug-in data that this computer cannot be trusted with.
struct PluginLists {
    /// Plug-ins that this computer lacks.
    std::span<const PluginMissing> absent;
    /// Data that was already carried over from earlier versions.
    std::span<const json::Value> stale;
    /// Where the lists are written for the length of the command.
    Path folder;
};

Result<Fingerprint> engine_fingerprint(Engine& engine, const Path& set);
Result<MachineCheck> engine_machine_check(Engine& engine, const Path& manifest_file);
Result<EngineDiff> engine_diff(Engine& engine, const Path& first, const Path& second);

/// Writes the set to `out` and gathers the files that it uses into the project folder.
Result<Pack> engine_pack(Engine& engine, const Path& set, const Path& project_folder, const Path& out,
                         const std::optional<Path>& base_manifest);

/// An answer whose `status` is "error" is a failure. The array form of the outcome `Error` does not say so, and comes
/// back as that outcome.
Result<Merge> engine_merge(Engine& engine, const Sides& sides, const Path& out, std::string_view their_name,
                           const std::optional<Path>& choices_file);

Result<Carried> engine_carry(Engine& engine, const Sides& sides, const Path& out, const PluginLists& lists);
Result<Losses> engine_losses(Engine& engine, const Sides& sides, const PluginLists& lists);

/// The audio clips of a frozen track.
Result<Frozen> engine_frozen(Engine& engine, const Path& set, std::int64_t track_index);

/// Runs any command and answers the engine's whole answer, or the failure that the engine reports in it.
Result<json::Value> engine_command(Engine& engine, const Arguments& arguments);

/// "11.3" of "Live 11.3.21"; none when the text holds no such pair of numbers.
[[nodiscard]] std::optional<std::string> live_major_minor(std::string_view version_text);

}  // namespace tessolar::engine

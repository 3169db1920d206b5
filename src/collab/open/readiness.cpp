/*
 * Judges how well a version will play on this computer, and leaves the decision to the caller.
 * check_readiness first compares Live's versions, then has the engine check the manifest for Packs
 * and plugins. A difference between two known Live versions is the only blocker; what is missing
 * or could not be checked becomes a warning.
 */
#include "collab/open/readiness.h"

#include <optional>
#include <set>

#include "collab/project/folders.h"
#include "engine/commands.h"

namespace tessolar::collab {
namespace {

std::optional<std::string> needed_live(const engine::Live& saved_by) {
    if (saved_by.minor && !saved_by.minor->empty()) return saved_by.minor;
    return engine::live_major_minor(saved_by.creator);
}

void check_live(const link::LiveStatus& live, const engine::Live& saved_by, Readiness& readiness) {
    if (!live.connected || !live.live_version) {
        readiness.warnings.emplace_back("Open Live with the Tessolar script so the app can check your Live version.");
        return;
    }
    const auto needed = needed_live(saved_by);
    const auto installed = engine::live_major_minor(*live.live_version);
    // Tests for equality, not order: a need for 12.1 is blocked by 12.2 as much as by 12.0. If
    // either version cannot be made out, nothing is reported.
    if (needed && installed && needed != installed) {
        readiness.blockers.push_back(formatted("This project needs Live {}. You have Live {}.", *needed, *installed));
    }
}

void warn_of_missing(const engine::MachineCheck& check, std::vector<std::string>& warnings) {
    // A set, so that ten missing files of one Pack give one warning. Files that name no Pack give
    // none.
    std::set<std::string> packs;
    for (const auto& missing : check.factory_missing) {
        if (missing.pack) packs.insert(*missing.pack);
    }
    for (const auto& pack : packs) {
        warnings.push_back(formatted("The {} Pack is not installed on this computer.", pack));
    }
    for (const auto& plugin : check.plugins_missing) {
        warnings.push_back(plugin.reason == "au_on_windows"
                               ? formatted("{} (AU) exists only on Mac.", plugin.name)
                               : formatted("{} ({}) was not found on this computer.", plugin.name, plugin.format));
    }
}

}  // namespace

Readiness check_readiness(Collab& collab, const engine::Live& saved_by, const Path& manifest) {
    Readiness readiness;
    check_live(live_status(collab.link), saved_by, readiness);
    if (const auto check = engine_machine_check(collab.engine, manifest)) {
        warn_of_missing(*check, readiness.warnings);
    } else {
        readiness.warnings.emplace_back("Tessolar could not check this computer's Packs and plugins.");
    }
    return readiness;
}

}  // namespace tessolar::collab

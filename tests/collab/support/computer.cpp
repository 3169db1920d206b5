/*
 * Acts as one user's computer: a home folder, an account on the sandbox service, and the
 * background threads that the program would run. Projects get onto it through the real flows or,
 * more directly, by writing the files and state that opening would leave. Saves get times that
 * keep rising, so code that compares times sees each one. What the program reports is read back
 * from its recorded events.
 */
#include "collab/support/computer.h"

#include <gtest/gtest.h>

#include <utility>

#include "base/support/locations.h"
#include "base/text.h"
#include "collab/drafts/save_hook.h"
#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "link/support/peer_identity.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/support/home_places.h"

namespace tessolar::test {
namespace {

std::string role_text(sandbox::Role role) {
    if (role == sandbox::Role::owner) return "owner";
    return role == sandbox::Role::member ? "member" : "listener";
}

}  // namespace

// Makes a new home and a new device. The other constructor takes both from a `Disk`, so a second
// computer can start on what an earlier one left.
Computer::Computer(World& in_world, std::string_view user_name)
    : Computer(in_world, {std::make_shared<const TempFolder>(),
                          in_world.service.add_device(to_ascii_lower(user_name) + "@example.test", user_name)}) {}

Computer::Computer(World& in_world, const Disk& disk)
    : world(in_world),
      home_folder(disk.home),
      device(disk.device),
      places(places_below(home.path(), device.account.name, built_program("tessolar-engine").parent_path())),
      threads([](std::string_view job, const std::exception_ptr& fault) {
          // An exception on a background thread cannot reach the test's own thread, so it is
          // recorded as a failure here.
          ADD_FAILURE() << job << ": " << describe_fault(fault);
      }) {}

Computer::~Computer() {
    engine.stop_engine();
    // Jobs hold `this`, so they must have ended before the members they use are destroyed.
    threads.stop_and_join();
}

void Computer::save(const Path& file, std::string_view text) {
    put_file(file, text);
    // The counter moves each save past the one before it, even when the test's clock stands still.
    must(os::set_modified(file, world.clock.now() + Duration(++saves_)));
}

void Computer::lack(std::string_view what) {
    const auto file = home.path() / "sandbox-computer.txt";
    // Adds a line to those already there, so calls add up; a file that cannot be read yet counts
    // as empty.
    put_file(file, formatted("{}lacks {}\n", os::read_file(file).value_or(""), what));
}

void Computer::start_link() {
    start_link({.saved = [this](const Path& set, const auto& uids, const auto& written_over) {
        collab::on_set_saved(collab, set, uids, written_over);
    }});
}

void Computer::start_link(link::LinkHandlers handlers) {
    // The job outlives this call, so it owns the handlers instead of referring to the argument.
    threads.spawn("link", [this, handlers = std::move(handlers)] {
        link::run_live_link_listener(link, 0, handlers, identify_peer());
    });
}

Path Computer::place_project(const std::string& project_id) {
    const auto shared = world.service.project(project_id);
    const auto head = world.service.head(project_id);
    // The user has to be a member already, as the role decides between the read-only root and the
    // ordinary one.
    const auto role = shared.members.at(email());
    const bool read_only = role == sandbox::Role::listener;
    const auto root = read_only ? collab::read_only_root(places) : collab::projects_root(places);
    auto folder = collab::unique_folder_name(root, shared.name);

    must(collab::make_project_dirs(places, folder));
    for (const auto& file : head.files) {
        save(collab::join_rel(folder, file.path), world.service.content(file.sha256).value());
    }
    save(collab::join_rel(folder, head.set.path), world.service.set_bytes(head));
    // The base copies match the set just saved, so the project starts with nothing to share.
    put_file(collab::layout::base_set(folder), world.service.set_bytes(head));
    put_file(collab::layout::base_manifest(folder), head.manifest_json);
    must(collab::write_state(folder, {.project_id = project_id,
                                      .project_name = shared.name,
                                      .role = role_text(role),
                                      .set_name = head.set.path,
                                      .base_version_id = head.id,
                                      .base_number = head.number.value(),
                                      .read_only = read_only}));
    // Looking a project up by its id goes through this entry, so it is added once the folder and
    // its state are complete.
    must(add_project_entry(collab, {.project_id = project_id, .folder = folder, .read_only = read_only}));
    return folder;
}

collab::Project Computer::project(std::string_view project_id) {
    return must(require_project(collab, project_id));
}

Path Computer::set_of(std::string_view project_id) {
    const auto [folder, state] = project(project_id);
    return project_set(folder, state);
}

std::vector<std::string> Computer::progress_steps() const {
    std::vector<std::string> steps;
    for (const auto& progress : events.payloads("collab://progress")) {
        // Folds only neighbouring repeats: a, a, b, a becomes a, b, a, so a step that comes back
        // later still shows.
        if (steps.empty() || steps.back() != progress["step"].text()) steps.push_back(progress["step"].text());
    }
    return steps;
}

std::vector<json::Value> Computer::errors(std::string_view code) const {
    auto payloads = events.payloads("collab://error");
    std::erase_if(payloads, [&](const json::Value& error) { return error["code"] != code; });
    return payloads;
}

}  // namespace tessolar::test

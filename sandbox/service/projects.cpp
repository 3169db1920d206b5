/*
 * Keeps the projects in one list behind one mutex and lends them out for exclusive use. Both forms
 * of hold return the project together with the lock, so the caller changes the stored object
 * itself until the Held is gone; all gives copies instead.
 */
#include "sandbox/service/projects.h"

#include <algorithm>
#include <utility>

#include "sandbox/service/history.h"
#include "sandbox/service/http.h"

namespace tessolar::sandbox {
namespace {

Refusal no_such_project() {
    return not_found("This project does not exist, or you are not a member.");
}

}  // namespace

std::string Projects::add(const Account& owner, std::string_view name) {
    const std::scoped_lock lock(mutex_);
    auto& project = projects_.emplace_back();
    project.id = new_id();
    project.name = name;
    project.members[owner.email] = Role::owner;
    return project.id;
}

void Projects::remove(const Account& who, std::string_view project_id) {
    // Looks unused, but it keeps the mutex locked during the erase. Locking here again would
    // deadlock.
    const auto held = hold(project_id, who, Role::owner);
    std::erase_if(projects_, [&](const Project& project) { return project.id == project_id; });
}

std::vector<Project> Projects::all() const {
    const std::scoped_lock lock(mutex_);
    return {projects_.begin(), projects_.end()};
}

Projects::Held Projects::hold(std::string_view project_id) {
    std::unique_lock lock(mutex_);
    const auto found = std::ranges::find(projects_, project_id, &Project::id);
    if (found == projects_.end()) throw no_such_project();
    // The lock moves along without being released, so nobody can remove the project between the
    // search and its use.
    return {std::move(lock), *found};
}

Projects::Held Projects::hold(std::string_view project_id, const Account& who, Role needed) {
    auto project = hold(project_id);
    if (!project->members.contains(who.email)) throw no_such_project();
    const auto role = project->members.at(who.email);
    // Asking for listener admits every member. A member who asks as owner gets 403, not the 404 of
    // an outsider.
    if (needed == Role::owner && role != Role::owner) throw Refusal(403, "owner_only", "Only the Owner can do this.");
    if (needed == Role::member && role == Role::listener) {
        throw Refusal(403, "read_only", "Listeners cannot change this project.");
    }
    return project;
}

}  // namespace tessolar::sandbox

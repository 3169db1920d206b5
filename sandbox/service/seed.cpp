/*
 * Turns a seed into a stored version. Each content goes into storage as already committed, the
 * manifest is built from the hashes and sizes that storage gave back, and the version is then
 * appended to the project.
 */
#include "sandbox/service/seed.h"

#include "sandbox/service/history.h"
#include "sandbox/service/json.h"

namespace tessolar::sandbox {
namespace {

std::string owner_of(const Project& project) {
    for (const auto& [email, role] : project.members) {
        if (role == Role::owner) return email;
    }
    throw not_found("This project has no owner.");
}

Json manifest_of(const Version& version, const SeedVersion& seed) {
    const auto entry = [](const FileInfo& file) {
        return Json{{"path", file.path}, {"sha256", file.sha256}, {"size", file.size}};
    };
    const auto& release = seed.live_version;
    // For "12.1.5" the second dot is at index 4, so minor becomes "12.1". With fewer than two dots
    // the search ends in npos and the whole release is kept.
    const auto minor = release.substr(0, release.find('.', release.find('.') + 1));
    Json manifest = {{"schema", 1},
                     {"set", entry(version.set)},
                     {"live", {{"creator", "Ableton Live " + release}, {"minor", minor}, {"release", release}}}};
    for (const auto* list : {"files", "factory", "plugins", "missing", "tracks"}) manifest[list] = Json::array();
    for (const auto& file : version.files) manifest["files"].push_back(entry(file));
    // Merged last, so that a key given by the seed replaces the one built above.
    manifest.update(Json::parse(seed.manifest_keys_json));
    return manifest;
}

}  // namespace

Version plant_version(Holdings& holdings, Project& project, const SeedVersion& seed) {
    const auto store = [&](const std::string& path, const std::string& bytes) {
        auto file = holdings.storage.add(project.id, bytes);
        file.path = path;
        return file;
    };
    const auto* head = head_of(project);

    Version version;
    version.kind = seed.kind;
    // A parent named by the seed wins. Otherwise the head from before the append becomes the
    // parent.
    version.parent_id = seed.parent_id.value_or(head != nullptr ? head->id : "");
    version.author = holdings.accounts.find_or_add(seed.author_email.empty() ? owner_of(project) : seed.author_email);
    version.set = store(seed.set_name, seed.set_bytes);
    for (const auto& [path, bytes] : seed.files) version.files.push_back(store(path, bytes));
    version.manifest_json = manifest_of(version, seed).dump();
    return append_version(project, std::move(version), holdings.now());
}

}  // namespace tessolar::sandbox

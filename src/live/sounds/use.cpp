/*
 * Gets the audio of an offered sound and has the script place it on the track, or has it removed.
 * Both the user's request and follow.cpp go through use_shared_sound, which checks the offer,
 * downloads the files that the project lacks, and asks for the placing only if the offer still
 * stands. The download can take long, so the offer and the user's choice are looked at again after
 * it.
 */
#include "live/sounds/use.h"

#include <algorithm>

#include "collab/transfer/download.h"
#include "json/read.h"
#include "live/sounds/context.h"
#include "live/sounds/requests.h"
#include "live/sounds/store.h"
#include "service/operations.h"

namespace tessolar::live {
namespace {

using SoundFiles = std::vector<SoundFile>;

// Runs before any path is built, since the hashes and extensions come from another computer. An
// unreadable list, an empty one and a single bad file all fail the whole offer.
Result<SoundFiles> offered_files(const json::Value& entry) {
    auto files = json::from_value<SoundFiles>(entry["files"]);
    if (files && !files->empty() && std::ranges::all_of(*files, is_sound_file)) return files;
    return fail("Ableton could not play the shared sound. Try again.");
}

SoundFiles files_to_download(const SoundFiles& files, const Path& folder) {
    SoundFiles needed;
    for (const auto& file : files) {
        // An offer may name a file twice; the count keeps it from being downloaded twice.
        if (!has_sound_file(folder, file) && std::ranges::count(needed, file) == 0) needed.push_back(file);
    }
    return needed;
}

Result<std::vector<service::Link>> ask_for_links(Live& live, std::string_view project_id, const SoundFiles& files) {
    std::vector<service::Blob> blobs;
    for (const auto& file : files) blobs.push_back({file.sha, file.size});
    TRY_ASSIGN(auto client, collab::api_client(live.collab));
    TRY_ASSIGN(auto links, service::api_post_links(client, project_id, blobs));
    return std::move(links.files);
}

Result<> fetch_files(Live& live, std::string_view project_id, const Path& folder, const SoundFiles& files) {
    // Held until the download ends, and taken before looking at the disk. A second sound that
    // needs the same file waits, then finds it stored instead of writing to the same path at the
    // same time.
    const std::scoped_lock lock(live.sound_fetch_lock);
    const auto needed = files_to_download(files, folder);
    if (needed.empty()) return {};

    TRY_ASSIGN(const auto links, ask_for_links(live, project_id, needed));
    std::vector<collab::DownloadItem> downloads;
    for (const auto& file : needed) {
        // Matched by hash, so the order of the links does not matter. One file without a link
        // fails the sound before any download starts.
        const auto link = std::ranges::find(links, file.sha, &service::Link::sha256);
        if (link == links.end()) return fail("The shared sound is not in the project any more.");
        downloads.push_back({link->url, file.sha, sound_file_path(folder, file), file.size});
    }
    TRY(collab::download_parallel(live.collab, downloads, collab::download_workers));
    return {};
}

// The paths go by hash, so a file that is listed twice gives one member.
json::Object place_paths(const SoundFiles& files, const Path& folder) {
    json::Object paths;
    for (const auto& file : files) paths[file.sha] = to_text(sound_file_path(folder, file));
    return paths;
}

bool is_still_wanted(const Live& live, std::string_view project_id, const json::Value& entry) {
    const std::string& track = entry["track"].text();
    const auto current = live.session.session_sound_entry(project_id, track);
    // An offer fetched at revision 3 is dropped if the session now lists revision 4. No choice at
    // all differs from false too, so only an explicit "off" stops the placing.
    return current && (*current)["rev"] == entry["rev"] && live.sounds.use_choice(track) != false;
}

Result<> fetch_and_place(Live& live, std::string_view project_id, const Path& folder, const json::Value& entry) {
    TRY_ASSIGN(const auto files, offered_files(entry));
    TRY(fetch_files(live, project_id, folder, files));
    // An offer that is out of date is no error: the files stay in the project and nothing is
    // placed.
    if (!is_still_wanted(live, project_id, entry)) return {};

    const json::Object placing{{"track", entry["track"].text()}, {"paths", place_paths(files, folder)}};
    TRY(with_user_text(request_sound(live.link, "place", placing)));
    return {};
}

}  // namespace

Result<> sound_use_body(Live& live, std::string_view project_id, std::string_view track, bool on) {
    TRY_ASSIGN(const auto context, sound_context(live, project_id));
    // Set before the request, so that a download already under way sees an "off" in
    // is_still_wanted and does not place the sound afterwards. should_place reads the same choice
    // for later offers.
    live.sounds.set_use_choice(track, on);
    if (!on) {
        TRY(with_user_text(request_sound(live.link, "remove", {{"track", track}})));
        return finish_sound_work(live, track, {});
    }

    const auto entry = live.session.session_sound_entry(project_id, track);
    // The user's own offer passes here, unlike in should_place, because this use was asked for.
    if (!entry || !is_offered(*entry)) return fail("This track is not in the set any more.");
    return use_shared_sound(live, project_id, context.folder, *entry);
}

Result<> use_shared_sound(Live& live, std::string_view project_id, const Path& folder, const json::Value& entry) {
    const std::string& track = entry["track"].text();
    set_sound_state(live, track, "getting");
    // The work runs while the argument is evaluated, after "getting" is set, and finish_sound_work
    // receives its result whether it succeeded or failed.
    return finish_sound_work(live, track, fetch_and_place(live, project_id, folder, entry));
}

}  // namespace tessolar::live

/*
 * Turns a listing of sounds into work away from the link's thread. A thread starts only when the
 * listing is the first one or brings changed offers. It shares earlier sounds again after a first
 * listing, then places the changed offers that should_place accepts. A sound that fails is noted
 * in the diagnostics and does not stop the next.
 */
#include "live/sounds/follow.h"

#include "base/diagnostics.h"
#include "collab/project/list.h"
#include "live/sounds/context.h"
#include "live/sounds/requests.h"
#include "live/sounds/store.h"
#include "live/sounds/use.h"

namespace tessolar::live {
namespace {

void share_again(Live& live, const EarlierSound& sound) {
    const auto& record = sound.record;
    const auto answer = request_sound(
        live.link, "share",
        {{"track", sound.track}, {"device", record.device}, {"clips", record.clips}, {"sum", record.sum}});
    if (!answer) diagnose("[live] could not share an earlier sound again: {}", link::to_diagnostic(answer.error()));
}

void reshare_sounds_thread(Live& live, const std::string& project_id, const json::Array& entries,
                           const SoundNews& news) {
    const auto project = collab::load_project(live.collab, project_id);
    if (!project) return;
    const Path& folder = project->folder;
    const auto missing = plugin_missing_for_sound(live, folder);

    if (news.first) {
        publish_sound_states(live);  // Only now is it known which plug-ins are lacking.
        if (const auto earlier = load_shared_sounds(folder); !earlier) {
            diagnose("[live] could not share the earlier sounds again: {}", earlier.error());
        } else {
            for (const auto& sound : shared_sound_tracks(entries, *earlier, missing)) share_again(live, sound);
        }
    }
    for (const auto& entry : news.changed) {
        // The choice is read when the entry's turn comes, so one that the user makes while an
        // earlier sound downloads still counts.
        if (!should_place(entry, missing, live.sounds.use_choice(entry["track"].text()))) continue;
        if (const auto used = use_shared_sound(live, project_id, folder, entry); !used) {
            diagnose("[live] could not play a shared sound: {}", used.error());
        }
    }
}

}  // namespace

void follow_shared_sounds(Live& live, const std::string& project_id, const json::Array& entries) {
    // Noted before the thread starts, so that the next listing is compared with this one even
    // while the work still runs.
    auto news = live.sounds.note_offers(entries);
    if (!news.first && news.changed.empty()) return;
    // The id and the entries are copied, since the caller's references may end before the thread
    // does. `live` is held by reference and must outlive it.
    live.collab.threads.spawn("shared sounds", [&live, project_id, entries, news = std::move(news)] {
        reshare_sounds_thread(live, project_id, entries, news);
    });
}

}  // namespace tessolar::live

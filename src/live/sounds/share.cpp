#include "live/sounds/share.h"

#include <algorithm>

#include "collab/transfer/upload.h"
#include "live/sounds/context.h"
#include "live/sounds/prepare.h"
#include "live/sounds/requests.h"
#include "live/sounds/store.h"

namespace tessolar::live {
namespace {

/// Without its plug-in the track would freeze to silence.
Result<> require_plugin(Live& live, const SoundContext& context, std::string_view track) {
    const auto entry = live.session.session_sound_entry(context.project_id, track);
    if (!entry || !lacks_plugin(*entry, plugin_missing_for_sound(live, context.folder))) return {};
    return fail("This computer does not have {}. A person who has it can share the sound.",
                (*entry)["device"].as_string().value_or("the plug-in"));
}

Result<> upload_sound(Live& live, const SoundContext& context, const PreparedSound& sound) {
    std::vector<collab::UploadFile> uploads;
    for (const auto& file : sound.files)
        uploads.push_back({sound_file_path(context.folder, file), file.sha, file.size});
    TRY_ASSIGN(auto client, collab::api_client(live.collab));
    TRY(collab::upload_blobs(live.collab, client, context.project_id, uploads));
    return {};
}

/// So that the next join can offer it again without freezing. The sound is shared whether or not that works.
void remember_sound(Live& live, const Path& folder, std::string_view track, const PreparedSound& sound) {
    const auto name = sound.track["name"].as_string();
    if (!name) return;
    const std::scoped_lock lock(live.sounds_file_lock);
    auto sounds = read_shared_sounds_to_change(folder);
    if (!sounds) return;
    (*sounds)[*name] = {.device = sound.track["device"].text(),
                        .clips = sound.clips,
                        .sum = sound.track["sum"].text(),
                        .track = std::string(track)};
    std::ignore = write_sounds_file(folder, *sounds);
}

/// The key of the sound's record: its name as the session lists it, or else the record that bears the track's id.
/// None when neither knows the sound.
Result<std::optional<std::string>> record_key(Live& live, const SoundContext& context, std::string_view track) {
    const auto entry = live.session.session_sound_entry(context.project_id, track).value_or(nullptr);
    if (auto name = entry["name"].as_string()) return name;
    const std::scoped_lock lock(live.sounds_file_lock);
    TRY_ASSIGN(const auto sounds, read_shared_sounds_to_change(context.folder));
    const auto shared = std::ranges::find_if(sounds, [&](const auto& each) { return each.second.track == track; });
    if (shared == sounds.end()) return std::nullopt;
    return shared->first;
}

/// A list that cannot be read just now may still hold the record, which would share the sound again at the next
/// join; so that is a failure, and the list is left as it is.
Result<> forget_sound(Live& live, const Path& folder, const std::string& name) {
    const std::scoped_lock lock(live.sounds_file_lock);
    TRY_ASSIGN(auto sounds, read_shared_sounds_to_change(folder));
    if (sounds.erase(name) == 0) return {};
    return write_sounds_file(folder, sounds);
}

Result<> share_sound(Live& live, const SoundContext& context, std::string_view track) {
    TRY_ASSIGN(const auto sound, prepare_sound(live, context, track));
    set_sound_state(live, track, "uploading");
    TRY(upload_sound(live, context, sound));

    const json::Object offer{
        {"track", track}, {"device", sound.track["device"].text()}, {"clips", sound.clips}, {"at", sound.track["at"]}};
    TRY(with_user_text(request_sound(live.link, "share", offer)));
    remember_sound(live, context.folder, track, sound);
    return {};
}

}  // namespace

Result<> sound_share_body(Live& live, std::string_view project_id, std::string_view track) {
    TRY_ASSIGN(const auto context, sound_context(live, project_id));
    TRY(require_plugin(live, context, track));
    return finish_sound_work(live, track, share_sound(live, context, track));
}

Result<> stop_sound(Live& live, std::string_view project_id, std::string_view track) {
    TRY_ASSIGN(const auto context, sound_context(live, project_id));
    // Without the key the record would stay, and the next join would share the sound again.
    TRY_ASSIGN(const auto key, record_key(live, context, track));
    if (!key) return fail("Tessolar does not know this sound. Join again, then stop it.");
    TRY(with_user_text(request_sound(live.link, "clear", {{"track", track}})));
    TRY(forget_sound(live, context.folder, *key));
    return finish_sound_work(live, track, {});
}

}  // namespace tessolar::live

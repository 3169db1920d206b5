#include "live/sounds/prepare.h"

#include "base/scope_exit.h"
#include "collab/project/names.h"
#include "engine/commands.h"
#include "live/sounds/drive_live.h"
#include "live/sounds/requests.h"
#include "live/sounds/store.h"

namespace tessolar::live {
namespace {

constexpr Duration busy_limit = 20s;
constexpr Duration busy_pause = 500ms;
/// Long enough to freeze and to unfreeze, during which the script answers no ping.
constexpr Duration link_hold = 660s;

/// A track whose preparation the script has opened.
struct OpenTrack {
    std::string_view id;
    json::Value details;

    [[nodiscard]] std::string name() const { return details["name"].as_string().value_or("The track"); }
    /// The user froze it, so it is not ours to unfreeze.
    [[nodiscard]] bool was_frozen() const { return details["frozen"] == true; }
};

Result<OpenTrack> open_preparation(Live& live, std::string_view track) {
    const Instant start = live.clock.steady_now();
    while (true) {
        auto answer = request_sound(live.link, "start", {{"track", track}});
        const bool is_busy = !answer && answer.error().reason == "busy";
        if (is_busy && live.clock.since(start) < busy_limit && live.clock.sleep_for(busy_pause)) continue;
        TRY_ASSIGN(auto details, with_user_text(std::move(answer)));
        return OpenTrack{track, std::move(details)};
    }
}

/// Live freezes into the project folder. A frozen track that plays a file from elsewhere came so in another member's
/// set, and sharing the sound would hand that file of this computer's to everyone in the room.
Result<> check_inside(const Path& folder, std::string_view audio) {
    if (collab::lies_inside(folder.lexically_normal(), to_path(audio).lexically_normal())) return {};
    return fail("This track plays {}, which lies outside the project folder, so Tessolar does not share it.",
                to_path(audio).filename());
}

Result<PreparedSound> take_audio(const Path& folder, const OpenTrack& track, const engine::Frozen& frozen) {
    PreparedSound sound{.track = track.details};
    json::Map<SoundFile> stored;
    for (const auto& clip : frozen.clips) {
        const auto [entry, is_new] = stored.try_emplace(clip.file);
        SoundFile& file = entry->second;
        if (is_new) {
            TRY(check_inside(folder, clip.file));
            TRY_ASSIGN(file, store_sound_file(folder, to_path(clip.file)));
            sound.files.push_back(file);
        }
        sound.clips.emplace_back(json::Object{
            {"sha", file.sha},
            {"size", file.size},
            {"ext", file.ext},
            {"at", clip.at},
            {"len", clip.len},
            {"from", clip.from},
            {"warped", clip.warped},
        });
    }
    return sound;
}

/// Only the saved set says which files a frozen track plays.
Result<PreparedSound> render(Live& live, const SoundContext& context, const OpenTrack& track) {
    if (!track.was_frozen()) {
        set_sound_state(live, track.id, "freezing");
        TRY(freeze_track_in_live(live, track.id, TrackState::frozen, track.name()));
    }
    set_sound_state(live, track.id, "saving");
    if (!wait_for_set_save(live, context.set) && !track.was_frozen()) {
        return fail("Ableton did not save the set. Save it once yourself, then try again.");
    }

    const auto index = track.details["index"].as_i64();
    if (!index || *index < 0) return fail("This track is not in the set any more.");
    TRY_ASSIGN(const auto frozen, engine::engine_frozen(live.collab.engine, context.set, *index));
    return take_audio(context.folder, track, frozen);
}

Result<> undo_freeze(Live& live, const Path& set, const OpenTrack& track) {
    if (track.was_frozen()) return {};
    set_sound_state(live, track.id, "unfreezing");
    live.preparation.note_frozen_save(set);
    return freeze_track_in_live(live, track.id, TrackState::unfrozen, track.name());
}

void close_preparation(Live& live, const Path& set) {
    std::ignore = request_sound(live.link, "end");
    link::hold_link_until(live.link, 0s);
    if (live.preparation.sound_in_preparation(set) && !wait_for_set_save(live, set)) {
        live.autosave.set_pending_live_save(set);
    }
}

}  // namespace

Result<PreparedSound> prepare_sound(Live& live, const SoundContext& context, std::string_view track) {
    if (!live.preparation.begin()) return fail("Ableton prepares another sound. Wait a moment, then try again.");
    const ScopeExit make_way([&] { live.preparation.end(); });
    const auto lock = collab::project_lock(live.collab, context.project_id);

    TRY_ASSIGN(const auto open, open_preparation(live, track));
    link::hold_link_until(live.link, link_hold);
    auto sound = render(live, context, open);
    auto unfrozen = undo_freeze(live, context.set, open);
    close_preparation(live, context.set);

    // A track that is left frozen matters more to the user than whatever went wrong before.
    TRY(std::move(unfrozen));
    return sound;
}

}  // namespace tessolar::live

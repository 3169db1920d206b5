/*
 * Settles which version live work starts from, and brings the user's set to it. `settle_start`
 * first has `live_work_preflight` find the version and whether the set already is it. If not, the
 * user's own set may be shared as a new version; otherwise `switch_or_ask` returns a question or
 * switches the set. Once the room has an epoch, its version is binding and the own set is not
 * shared. `joining` is updated on the way, so the caller must go on with what it holds afterwards.
 */
#include "live/session/start.h"

#include "base/diagnostics.h"
#include "collab/project/layout.h"
#include "collab/share/carry.h"
#include "collab/share/share.h"
#include "collab/versions/fetch.h"
#include "engine/commands.h"
#include "live/session/relay.h"
#include "live/session/save_version.h"
#include "live/session/switch.h"
#include "live/session/work_record.h"
#include "service/operations.h"

namespace tessolar::live {
namespace {

namespace layout = collab::layout;

/// Why the own set may become the newest version without asking.
enum class AutoShare : std::uint8_t {
    no,
    changed,              ///< It is the newest version with the user's changes.
    from_last_live_work,  ///< It went on from the live work in which the newest version was made.
};

struct LivePreflight {
    std::string version_id;
    bool unchanged = false;  ///< The set is that version. The rest is then not looked into.
    // Stays 0 for a version that has no number.
    std::int64_t number = 0;
    AutoShare auto_share = AutoShare::no;
};

using LostItems = std::vector<engine::Lost>;

// Needs a record of earlier live work, a set that comes from it, and a version created while it
// lasted. A version without a creation time counts as no.
bool continues_last_live_work(const Joining& joining, const service::VersionDetail& version) {
    const auto work = read_live_work(joining.project.folder);
    return work && comes_from(*work, joining.set, joining.print.set_fp) && version.created_at &&
           happened_during(*work, *version.created_at);
}

Result<bool> has_no_own_changes(const Joining& joining) {
    return set_matches_base(joining.collab.engine, joining.project.folder, joining.print);
}

Result<LivePreflight> live_work_preflight(const Joining& joining) {
    const auto& epoch = joining.room.epoch;
    TRY_ASSIGN(const auto status, service::get_status(joining.client, joining.project_id));
    // Only a room without an epoch starts from the project's newest version, so only then must
    // there be one. The next line reads `status.head` and relies on this check.
    if (!epoch) TRY(collab::require_head(status));
    LivePreflight preflight{.version_id = epoch ? epoch->version_id : status.head->id};

    const bool is_base = preflight.version_id == joining.project.state.base_version_id;
    // A set based on another version is left as not unchanged, even if its content happens to
    // agree; `switch_or_ask` finds that out by comparing.
    if (is_base) {
        TRY_ASSIGN(preflight.unchanged, has_no_own_changes(joining));
        if (preflight.unchanged) return preflight;
    }

    TRY_ASSIGN(const auto version, fetch_version_detail(joining.client, joining.project_id, preflight.version_id));
    preflight.number = version.number.value_or(0);
    // In a room with an epoch the work already rests on that version, so `auto_share` stays `no`.
    if (epoch || !may_share_directly(status, joining.project.state)) return preflight;
    // The set has changes here, or the function would have returned above. With version 7 the
    // newest, a changed set based on 7 gives `changed`. One based on 6 gives `from_last_live_work`
    // if 7 was made during that work, and otherwise `no`.
    if (is_base) {
        preflight.auto_share = AutoShare::changed;
    } else if (continues_last_live_work(joining, version)) {
        preflight.auto_share = AutoShare::from_last_live_work;
    }
    return preflight;
}

/// The new version in main, if there is one. Without it the user can still switch, so a failure ends nothing.
std::optional<std::string> save_own_set(const Joining& joining, AutoShare why, bool asked_for) {
    // A set that is merely changed may not go past a newer version. Only the user's own request
    // also leaves out the loss check.
    const bool may_pass_newer_version = asked_for || why == AutoShare::from_last_live_work;
    const auto check = asked_for ? collab::LossCheck(collab::Skip{}) : collab::Keep{};
    const auto shared = collab::share_version(joining.collab, joining.project_id, automatic_version_note,
                                              may_pass_newer_version, check);
    if (shared) return (*shared)["versionId"].as_string();
    diagnose("[live] could not save the set as a version: {}", shared.error());
    return std::nullopt;
}

// For use after a share that failed, when the room, the project or the newest version may have
// moved on. Room and project are fetched first because the preflight reads both.
Result<LivePreflight> look_again(Joining& joining) {
    TRY_ASSIGN(joining.room, get_room_info(joining.pass, joining.collab.service.http));
    TRY_ASSIGN(joining.project, collab::require_project(joining.collab, joining.project_id));
    return live_work_preflight(joining);
}

// Nothing means that the set is that version. An empty list means something else: the sets differ,
// in content or only in their ids, but a switch would lose nothing.
Result<std::optional<LostItems>> losses_unless_same(const Joining& joining, std::string_view version_id) {
    const Path& folder = joining.project.folder;
    TRY_ASSIGN(const auto version_set, collab::download_set_for_compare(joining.collab, joining.client,
                                                                        joining.project_id, folder, version_id));
    TRY_ASSIGN(const bool same, is_same_set(joining.collab.engine, version_set, joining.print));
    if (same) return std::nullopt;

    const engine::Sides sides{.base = layout::base_set(folder), .mine = version_set, .theirs = joining.set};
    TRY_ASSIGN(auto losses,
               engine::engine_losses(joining.collab.engine, sides, {.folder = layout::merges_dir(folder)}));
    return std::move(losses.lost);
}

/// What a switch would lose; none when the set is that version. A comparison that could not be made tells nothing,
/// and must not pass for one that found nothing lost.
Result<std::optional<LostItems>> compare_set_with_version(const Joining& joining, const LivePreflight& version) {
    auto lost = losses_unless_same(joining, version.version_id);
    if (lost) return *std::move(lost);
    diagnose("[live] could not compare the set with version {}: {}", version.number, lost.error());
    return fail("Tessolar could not compare your set with version {}. Try again.", version.number);
}

/// The comparison works on files that other flows of the project replace, so it holds the project's lock too.
Result<StartOrQuestion> switch_or_ask(Joining& joining, const LivePreflight& version, bool may_switch) {
    // Held through the comparison and the switch. This can wait for a long time, which is why
    // `begin_session` claims the session only after settling is over.
    const auto lock = collab::project_lock(joining.collab, joining.project_id);
    // Asked again under the lock, since the preflight skips the question for a set that is based
    // on another version.
    TRY_ASSIGN(const bool base_unchanged, has_no_own_changes(joining));
    TRY_ASSIGN(const auto status, service::get_status(joining.client, joining.project_id));
    TRY_ASSIGN(const auto lost, compare_set_with_version(joining, version));
    // Tests whether there is a list, not whether it has entries, so the user is asked even when
    // nothing would be lost.
    if (lost && !may_switch) {
        return NeedsSwitch{
            .number = version.number,
            .lost = *lost,
            .can_keep = !joining.room.epoch && !base_unchanged && may_share_directly(status, joining.project.state),
            .copies = !base_unchanged,
        };
    }

    Start start{.version_id = version.version_id, .switched = version.number};
    // A set without changes since its base needs no copy. The copy has to be made before the
    // switch, and if it fails the switch does not happen.
    if (lost && !base_unchanged) {
        TRY_ASSIGN(start.copy, keep_my_copy(joining.set, joining.collab.clock.now()));
    }
    TRY_ASSIGN(joining.set, switch_to_version_for_live(joining.collab, joining.client, joining.project_id,
                                                       joining.project.folder, version.version_id));
    // The old print belongs to the set before the switch. The session message takes its ids from
    // here, so they must be those of the new set.
    TRY_ASSIGN(joining.print, raw_fingerprint(joining.collab.engine, joining.set));
    return start;
}

}  // namespace

Result<StartOrQuestion> settle_start(Joining& joining, JoinChoice choice) {
    TRY_ASSIGN(auto preflight, live_work_preflight(joining));

    // A wish to keep the set is dropped if the room has got an epoch by now.
    const bool asked_to_keep = choice.keep && !joining.room.epoch;
    // A user who chose to switch does not have the own set shared first.
    const bool saves_by_itself = !choice.switch_set && preflight.auto_share != AutoShare::no;
    if (!preflight.unchanged && (asked_to_keep || saves_by_itself)) {
        if (auto saved = save_own_set(joining, preflight.auto_share, asked_to_keep)) return Start{*std::move(saved)};
        // The share is not tried a second time. The fresh preflight only decides between starting
        // as things are and switching.
        TRY_ASSIGN(preflight, look_again(joining));
    }

    if (preflight.unchanged) return Start{preflight.version_id};
    return switch_or_ask(joining, preflight, choice.switch_set);
}

}  // namespace tessolar::live

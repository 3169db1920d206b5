#include "live/session/switch.h"

#include "base/stamps.h"
#include "base/text.h"
#include "collab/drafts/pack.h"
#include "collab/kept/before_switch.h"
#include "collab/kept/copies.h"
#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/project/outside.h"
#include "collab/project/record_file.h"
#include "collab/share/carried_list.h"
#include "collab/transfer/hash_cache.h"
#include "collab/transfer/sync.h"
#include "collab/versions/fetch.h"
#include "link/open_set.h"
#include "link/requests.h"
#include "live/session/fingerprint.h"
#include "os/file_system.h"
#include "os/temporary.h"
#include "service/operations.h"

namespace tessolar::live {
namespace {

namespace layout = collab::layout;

/// What cannot be looked at may well exist, and must not be overwritten unseen.
bool may_exist(const Path& file) {
    const auto found = os::file_info(file);
    return found || !found.error().missing();
}

Result<bool> is_already(engine::Engine& engine, const Path& set, const Path& version_set) {
    if (!may_exist(set)) return false;
    TRY_ASSIGN(const auto print, raw_fingerprint(engine, set));
    return is_same_set(engine, version_set, print);
}

constexpr char saved_while_switching[] = "Live saved your set while Tessolar was switching it. Join again to switch.";

/// A save by Live that came after the swap and before the link heard of it would pass for the swap's own write. It is
/// the user's work on the old base, and stays in place when the caller takes the switch back.
Result<> require_set_holds(const Path& set, std::string_view written_sha256) {
    if (!collab::file_holds(set, written_sha256)) return fail(saved_while_switching);
    return {};
}

/// That save is the user's work on the old base, and it cannot be the room's version. The caller takes the switch
/// back, which puts the save back in place.
Result<> require_no_save_meanwhile(const Path& folder, const collab::BeforeSwitch& record) {
    TRY_ASSIGN(const bool saved, collab::was_saved_during_switch(folder, record));
    if (saved) return fail(saved_while_switching);
    return {};
}

/// Live may save at any time. The set is swapped for the version in one step, and what was swapped out replaces the
/// copy that the record made at the start, so a save by Live in between is kept, and goes back while the set is still
/// the version. What the switch writes in the set's place is noted in `record`, for a take-back to find it there.
Result<> replace_set(collab::Collab& collab, std::string_view project_id, const Path& folder, const Path& set,
                     const Path& version_set, std::string_view stamp, collab::BeforeSwitch& record) {
    TRY(collab::replace_set_keeping(folder, stamp, set, version_set, collab::kept_for::version));
    TRY(require_no_save_meanwhile(folder, record));
    TRY_ASSIGN(const auto inside, collab::keep_set_inside(collab, project_id, folder, set, record.set_sha256));
    if (inside.saved_over) return fail(saved_while_switching);
    if (inside.written_sha256 != record.set_sha256) {
        TRY(collab::note_switch_wrote(folder, stamp, record, inside.written_sha256));
    }
    link::expect_own_write(collab.link, set, collab::switch_writer(stamp));
    TRY(require_set_holds(set, record.set_sha256));
    collab::remove_carried_list(folder);
    return {};
}

/// Comes after the set is replaced. Were the base newer than the set, all that the set lacks of it would pass for the
/// user's own deletions.
Result<> adopt_base(const Path& folder, collab::State state, const Path& version_set, std::string_view version_id,
                    const service::VersionDetail& version) {
    TRY(os::write_file_atomic(version_set, layout::base_set(folder)));
    TRY(collab::write_record(layout::base_manifest(folder), version.manifest));
    state.base_version_id = version_id;
    state.base_number = version.number.value_or(0);
    return collab::write_state(folder, state);
}

/// Everything but opening the set. A failure here is taken back by the caller.
Result<> put_version_in_place(collab::Collab& collab, std::string_view project_id, const Path& folder,
                              collab::BeforeSwitch& record, const Path& version_set,
                              const service::VersionDetail& version, const service::Download& download,
                              std::string_view stamp, bool is_version_already) {
    const Path set = collab::project_set(folder, record.state);
    TRY(collab::sync_files_with_cache(collab, project_id, folder, download.files,
                                      collab::KeepCopy{collab::switch_kept_files(folder, stamp)}));
    TRY(collab::ensure_project_info(collab.places, folder));
    if (!is_version_already) TRY(replace_set(collab, project_id, folder, set, version_set, stamp, record));
    TRY(adopt_base(folder, record.state, version_set, record.version_id, version));
    return collab::note_switch_done(folder, stamp, record);
}

/// Live's report of a save that came just before the swap may have been taken for ours, so the set is drafted here.
void take_back(collab::Collab& collab, const Path& folder, std::string_view stamp, const collab::State& state) {
    if (!collab::take_back_switch(folder, stamp)) return;
    if (const auto drafted = collab::pack_draft(collab, folder, state, collab::Progress::silent); drafted && *drafted) {
        collab::wake_drafts(collab);
    }
}

/// A copy that kept only the set, which is the version already, is not worth listing.
void withdraw_needless_copy(const Path& folder, std::string_view stamp) {
    const auto files = collab::files_kept_by_switch(folder, stamp);
    if (!files || files->empty()) collab::remove_kept_copy(folder, stamp);
}

Result<> load_in_live(link::LiveLink& link, std::string_view project_id, const Path& set) {
    const auto hellos_before = link::link_hello_count(link);
    TRY(link::launch_set_in_live(link, project_id, set));
    if (!link::wait_for_set_loaded(link, set, hellos_before)) return fail("Open {} in Live to continue.", set.stem());
    return {};
}

/// Asked to open the new set, Live may first save the one that it has open over it. The user's work is then in the
/// set, on the base from before the switch, and the switch is taken back around it.
Result<> require_switch_kept(const link::LiveLink& link, const Path& folder, const Path& set, std::string_view stamp) {
    if (link.own_writes.holds(set)) return {};
    TRY(collab::take_back_switch(folder, stamp));
    return fail("Live saved the set that it had open over the room's version. Join again to switch.");
}

}  // namespace

Result<service::VersionDetail> fetch_version_detail(service::ApiClient& client, std::string_view project_id,
                                                    std::string_view version_id) {
    TRY_ASSIGN(auto version, service::get_version(client, project_id, version_id));
    if (!version.number) return fail("Live work can only start from a version in main.");
    return version;
}

Result<std::string> keep_my_copy(const Path& set, WallTime now) {
    const std::string minute = format_utc_timestamp(now).substr(0, 16);
    const std::string when = replace_all(replace_all(minute, "T", " "), ":", ".");
    for (int count = 1;; ++count) {
        const std::string suffix = count == 1 ? "" : formatted(" {}", count);
        std::string name = formatted("{} (my copy {}{}).als", set.stem(), when, suffix);
        const Path copy = set.parent_path() / to_path(name);
        if (os::exists(copy)) continue;
        TRY(os::write_file_atomic(set, copy));
        return name;
    }
}

Result<Path> switch_to_version_for_live(collab::Collab& collab, service::ApiClient& client, std::string_view project_id,
                                        const Path& folder, std::string_view version_id) {
    TRY_ASSIGN(const auto state, collab::read_state(folder));
    const Path set = collab::project_set(folder, state);
    TRY_ASSIGN(const auto version, fetch_version_detail(client, project_id, version_id));
    TRY_ASSIGN(const auto download, service::get_version_download(client, project_id, version_id));

    const std::string stamp = collab::next_stamp(collab, folder);
    const auto version_set = os::Temporary::file(layout::incoming_set(folder));
    TRY(collab::download_set(collab, download, version_set.path()));
    TRY_ASSIGN(const bool is_version_already, is_already(collab.engine, set, version_set.path()));
    TRY_ASSIGN(auto record,
               collab::keep_before_switch(folder, stamp, state, version_id, version_set.path(), download.files));

    if (const auto in_place = put_version_in_place(collab, project_id, folder, record, version_set.path(), version,
                                                   download, stamp, is_version_already);
        !in_place) {
        take_back(collab, folder, stamp, record.state);
        return fail(in_place.error());
    }
    if (is_version_already) {
        withdraw_needless_copy(folder, stamp);
        return set;
    }
    TRY(load_in_live(collab.link, project_id, set));
    TRY(require_switch_kept(collab.link, folder, set, stamp));
    return set;
}

}  // namespace tessolar::live

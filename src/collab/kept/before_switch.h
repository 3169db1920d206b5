#pragma once

// The switch for live work puts a version in place of the user's set and of the files that differ from it. What it
// replaces is kept under one stamp, with a record that lets the switch be taken back: when it is cut off, and when
// Live saves the set that it still has open over the switched one before loading it.

#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "collab/records.h"
#include "service/answers.h"

/// The caller of each holds the project's lock.
namespace tessolar::collab {

/// How the switch whose record bears `stamp` names itself to the link.
[[nodiscard]] std::string switch_writer(std::string_view stamp);

/// Where the switch keeps the files that it replaces, under their own paths.
[[nodiscard]] Path switch_kept_files(const Path& folder, std::string_view stamp);

/// Keeps the set, the base files and the carried list under `stamp`, and writes the record, before anything is
/// replaced.
Result<BeforeSwitch> keep_before_switch(const Path& folder, std::string_view stamp, const State& state,
                                        std::string_view version_id, const Path& version_set,
                                        std::span<const service::DownloadFile> files);

/// The switch wrote `set_sha256` in the set's place, as a version that was packed again holds other bytes than the
/// version's. A take-back puts the set back only where it finds what the switch wrote.
Result<> note_switch_wrote(const Path& folder, std::string_view stamp, BeforeSwitch& record, std::string set_sha256);

/// The state names the version now: from here on only a save by Live over the set takes the switch back.
Result<> note_switch_done(const Path& folder, std::string_view stamp, BeforeSwitch record);

/// Puts back each kept file, the set included, that still holds the version's bytes, and then the base files, the
/// carried list and the state. A file that was changed since stays as it is; its kept copy stays too.
Result<> take_back_switch(const Path& folder, std::string_view stamp);

/// For when Live has saved its old set over the one that the switch named by `writer` put in place. Anything else
/// that `writer` may name is left alone.
Result<> take_back_switch_written_over(const Path& folder, std::string_view writer);

/// Takes back every switch that was cut off before the state named its version. Run before a project is used.
void take_back_cut_off_switches(const Path& folder);

/// Whether the set that the switch swapped out for the version differs from the one that it kept at the start: Live
/// has saved it in between.
Result<bool> was_saved_during_switch(const Path& folder, const BeforeSwitch& record);

/// The files of the project that the switch of `stamp` kept, by their paths in the project. None when there was no
/// such switch.
[[nodiscard]] std::optional<std::vector<std::string>> files_kept_by_switch(const Path& folder, std::string_view stamp);

}  // namespace tessolar::collab

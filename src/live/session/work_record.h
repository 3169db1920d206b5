#pragma once

// A project remembers its last live work, so that the next join can tell a set which came out of it. Nothing depends
// on that for its safety, so a record that cannot be read or written counts as none.

#include <optional>
#include <string>
#include <string_view>

#include "base/path.h"
#include "live/records/work.h"
#include "live/session/session.h"

namespace tessolar::live {

/// None also when the note is damaged or cannot be read just now: a join then asks whether to switch rather than
/// follow the last live work, so nothing is lost.
[[nodiscard]] std::optional<LiveWork> read_live_work(const Path& folder);

/// Notes the fingerprint of a save, if the project is in live work.
void note_live_work_save(CurrentSession& current, const Path& folder, std::string_view project_id,
                         std::string_view fingerprint);

/// Notes when the session ended. The caller holds the session's `Change`.
void note_live_work_end(const LiveSession& session, std::string ended);

/// For a project in which no session runs: live work on record that an earlier run never ended is taken to have
/// ended with its last save there.
void close_unended_live_work(const Path& folder);

/// Whether a moment, as a time text, lies in live work that has ended.
[[nodiscard]] bool happened_during(const LiveWork& work, std::string_view moment);

/// Whether the set is as that live work left it, by its fingerprint or by when it was saved.
[[nodiscard]] bool comes_from(const LiveWork& work, const Path& set, const std::optional<std::string>& fingerprint);

}  // namespace tessolar::live

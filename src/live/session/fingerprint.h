#pragma once

#include <optional>
#include <string>

#include "base/path.h"
#include "base/result.h"
#include "engine/answers.h"
#include "engine/engine.h"
#include "json/value.h"

namespace tessolar::live {

/// A set's identity. The scripts name tracks, returns and scenes to each other by their ids, so for live work two sets
/// are the same only when those agree too.
struct SetPrint {
    std::optional<std::string> set_fp;
    json::Value uids;

    /// Whether the sets hold the same work, whatever their ids.
    [[nodiscard]] bool has_content_of(const SetPrint& other) const { return engine::same_work(set_fp, other.set_fp); }
};

Result<SetPrint> raw_fingerprint(engine::Engine& engine, const Path& set);

/// The set's ids; fails when the engine gave none.
Result<json::Value> check_engine_for_live(const SetPrint& print);

/// Whether a set has this content and these ids.
Result<bool> is_same_set(engine::Engine& engine, const Path& set, const SetPrint& print);

/// Whether the user has changed nothing since the version that the project folder is based on.
Result<bool> set_matches_base(engine::Engine& engine, const Path& folder, const SetPrint& print);

}  // namespace tessolar::live

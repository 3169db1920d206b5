/*
 * Asks the engine for a set's fingerprint and compares sets by it. Content and ids are judged
 * apart: `set_matches_base` looks at content alone, while `is_same_set` also wants the ids to
 * agree. `raw_fingerprint` does not check the ids, so whoever needs them goes through
 * `check_engine_for_live`.
 */
#include "live/session/fingerprint.h"

#include "collab/project/layout.h"
#include "engine/commands.h"
#include "os/file_system.h"

namespace tessolar::live {

Result<SetPrint> raw_fingerprint(engine::Engine& engine, const Path& set) {
    TRY_ASSIGN(auto answer, engine::engine_command(engine, {"fingerprint", to_text(set)}));
    return SetPrint{.set_fp = answer["set_fp"].as_string(), .uids = answer.take("uids")};
}

Result<json::Value> check_engine_for_live(const SetPrint& print) {
    const auto& uids = print.uids;
    // An empty list passes; only a value that is no list counts as missing.
    if (uids["tracks"].is_array() && uids["returns"].is_array() && uids["scenes"].is_array()) return uids;
    return fail("This Tessolar engine is too old for live work. Update Tessolar.");
}

Result<bool> is_same_set(engine::Engine& engine, const Path& set, const SetPrint& print) {
    TRY_ASSIGN(const auto other, raw_fingerprint(engine, set));
    // Content comes first, so sets that differ in it get a plain no, even from an engine that
    // gives no ids.
    if (!print.has_content_of(other)) return false;
    TRY_ASSIGN(const auto ids, check_engine_for_live(print));
    TRY_ASSIGN(const auto other_ids, check_engine_for_live(other));
    return ids == other_ids;
}

Result<bool> set_matches_base(engine::Engine& engine, const Path& folder, const SetPrint& print) {
    const Path base = collab::layout::base_set(folder);
    if (!os::exists(base)) return false;
    TRY_ASSIGN(const auto base_print, raw_fingerprint(engine, base));
    return print.has_content_of(base_print);
}

}  // namespace tessolar::live

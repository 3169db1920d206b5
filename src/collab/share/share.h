#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "base/result.h"
#include "collab/collab.h"
#include "json/value.h"

namespace tessolar::collab {

/// Share without looking for plug-in data that the new version would lose.
struct Skip {};
/// When data would be lost, share nothing and answer the list, for the user to confirm.
struct Ask {};
/// When data would be lost, keep the version next to main.
struct Keep {};
/// As `Keep`, and also when main has moved on at a time outside the live work, which ran between two time texts.
struct KeepOutside {
    std::string from;
    std::string to;
};
using LossCheck = std::variant<Skip, Ask, Keep, KeepOutside>;

/// Makes the user's newest save a version, in main or kept next to it. Only live work, in which everyone holds the
/// same set, may follow a version that this copy is not based on. Takes the project's lock.
///
/// The answer holds one of `versionId` (now in main), `kept`, `losing`, `behind` and `nothingToShare`.
Result<json::Value> share_version(Collab& collab, std::string_view project_id, std::string_view note, bool in_live_work,
                                  const LossCheck& check);

}  // namespace tessolar::collab

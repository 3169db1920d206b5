/*
 * Declares the conversions from the engine's types to the JSON that its commands answer with.
 */
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sandbox/engine/computer.h"
#include "sandbox/engine/merge.h"
#include "sandbox/engine/pack.h"
#include "sandbox/engine/plugins.h"
#include "sandbox/engine/set.h"

// How the engine's results look in JSON.

namespace tessolar::sandbox::engine {

using Json = nlohmann::json;

Json uids_of(const Set& set);
Json tracks_of(const Set& set);
// The packed set must already be on disk, since its digest is read from there.
Json manifest_of(const Pack& pack, const std::filesystem::path& packed_set);
// Takes a manifest in the form that manifest_of gives.
Json lacks_of(const Computer& computer, const Json& manifest);
Json diff_answer(const std::vector<Change>& changes);
Json merge_answer(const Merge& merge, const std::string& their_name);
Json losses_list(const std::vector<Loss>& losses);

}  // namespace tessolar::sandbox::engine

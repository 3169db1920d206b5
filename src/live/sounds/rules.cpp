/*
 * Decides what happens to a track's sound from the script's entry, the missing plug-ins and the
 * user's choice. The functions keep no state and send nothing. follow.cpp acts on what
 * should_place and shared_sound_tracks answer, and SoundState builds its fields and its news on
 * the smaller tests.
 */
#include "live/sounds/rules.h"

#include <algorithm>
#include <set>

#include "base/unicode.h"

namespace tessolar::live {
namespace {

// A name without letters or digits normalises to nothing and matches no plug-in; otherwise it
// would equal every other such name.
bool in_missing_plugins(const json::Value& entry, const PluginNames& missing, std::string_view key) {
    const std::string wanted = normalise_name(entry[key].text());
    return !wanted.empty() &&
           std::ranges::any_of(missing, [&](const std::string& name) { return normalise_name(name) == wanted; });
}

bool could_share_again(const json::Value& entry, const PluginNames& missing) {
    return entry["own"] == true && !is_offered(entry) && !lacks_plugin(entry, missing) && entry["track"].is_string() &&
           entry["name"].is_string();
}

}  // namespace

// Both "Synth-One 2" and "synth one2" become "synthone2".
std::string normalise_name(std::string_view name) {
    std::string plain;
    for (const char32_t character : to_characters(name)) {
        // Each is lowered alone, so that a letter comes out the same wherever it stands in a word.
        if (is_alphabetic(character) || is_numeric(character)) plain += to_lower(from_characters({&character, 1}));
    }
    return plain;
}

bool lacks_plugin(const json::Value& entry, const PluginNames& missing) {
    return entry["missing"] == true || in_missing_plugins(entry, missing, "device") ||
           in_missing_plugins(entry, missing, "kind");
}

bool is_offered(const json::Value& entry) {
    return !entry["from"].is_null();
}

bool is_offered_by_another(const json::Value& entry) {
    return is_offered(entry) && entry["mine"] != true;
}

// A refused sound, or one that no other person offers, is not placed even if the user chose it.
// After that a choice decides alone, and the hints count only without one: with `own` true, `here`
// not true and no plug-in lacking, the answer is false.
bool should_place(const json::Value& entry, const PluginNames& missing, std::optional<bool> choice) {
    if (!is_offered_by_another(entry) || entry["refused"] == true) return false;
    if (choice) return *choice;
    return entry["here"] == true || entry["own"] != true || lacks_plugin(entry, missing);
}

std::vector<EarlierSound> shared_sound_tracks(const json::Array& entries, const SharedMap& shared,
                                              const PluginNames& missing) {
    std::vector<EarlierSound> sounds;
    std::set<std::string> taken;  // Records go by name, so of two tracks with one name only the first gets it.
    for (const auto& entry : entries) {
        const std::string& name = entry["name"].text();
        // The name is taken only after the track has passed could_share_again, so a track that
        // already has an offer leaves the record to a later one of the same name.
        if (!could_share_again(entry, missing) || !taken.insert(name).second) continue;
        if (const auto record = shared.find(name); record != shared.end()) {
            sounds.push_back({entry["track"].text(), record->second});
        }
    }
    return sounds;
}

}  // namespace tessolar::live

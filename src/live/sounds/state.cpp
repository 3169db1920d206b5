/*
 * Keeps what is known of each track's sound behind one lock: its status, the user's choice and the
 * offer last seen. add_sound_fields merges the status into the script's entries, and note_offers
 * compares a listing with the offers seen before. Each holds the lock throughout, so two listings
 * cannot both report the same offer as new.
 */
#include "live/sounds/state.h"

#include <utility>

namespace tessolar::live {

void SoundState::set_status(std::string_view track, SoundStatus status) {
    known_.lock()->states.insert_or_assign(std::string(track), std::move(status));
}

void SoundState::set_use_choice(std::string_view track, bool on) {
    known_.lock()->use_choice.insert_or_assign(std::string(track), on);
}

std::optional<bool> SoundState::use_choice(std::string_view track) const {
    const auto known = known_.lock();
    const auto choice = known->use_choice.find(track);
    if (choice == known->use_choice.end()) return std::nullopt;
    return choice->second;
}

void SoundState::add_sound_fields(json::Array& entries) const {
    const auto known = known_.lock();
    const PluginNames missing = known->missing_plugins.value_or(PluginNames{});
    for (auto& entry : entries) {
        if (!entry.is_object() && !entry.is_null()) continue;
        const auto found = entry["track"].is_string() ? known->states.find(entry["track"].text()) : known->states.end();
        // A track without a status still gets "work" and "error", both empty.
        const SoundStatus status = found == known->states.end() ? SoundStatus{} : found->second;
        entry.set("work", status.state);
        entry.set("error", status.error);
        entry.set("lacks", lacks_plugin(entry, missing));
    }
}

SoundNews SoundState::note_offers(const json::Array& entries) {
    // An empty listing does not count as the first, so the earlier sounds wait for one that has
    // tracks to match them with.
    if (entries.empty()) return {};
    const auto known = known_.lock();
    SoundNews news{.first = !std::exchange(known->listed_once, true)};
    for (const auto& entry : entries) {
        const auto revision = entry["rev"].as_i64();
        if (!is_offered_by_another(entry) || !revision || !entry["track"].is_string()) continue;
        const Offer offer{*revision, entry["missing"] == true};
        // A track not seen before holds no offer, which differs from any. Revision 3 listed twice
        // is news once; revision 4, or revision 3 with `missing` changed, is news again.
        if (std::exchange(known->seen[entry["track"].text()], offer) != offer) news.changed.push_back(entry);
    }
    return news;
}

}  // namespace tessolar::live

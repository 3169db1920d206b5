/*
 * Builds the JSON answers from the engine's sets, packs, changes, merges and losses. The functions
 * keep no state between calls, and manifest_of reads the packed set from disk for its digest. The
 * "factory" and "plugins" lists that it makes have the form that lacks_of takes apart again to
 * compare them with a computer.
 */
#include "sandbox/engine/answers.h"

#include <algorithm>
#include <cctype>

#include "sandbox/common/files.h"

namespace tessolar::sandbox::engine {
namespace {

void add_once(Json& list, const Json& entry) {
    // Entries are compared as whole JSON values, so the same plugin name in two formats gives two
    // entries. The order of first appearance is kept.
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

Json file_entry(const std::string& path, const Digest& digest) {
    return {{"path", path}, {"sha256", digest.sha256}, {"size", digest.size}};
}

std::vector<std::string> problems_of(const Set& set) {
    std::vector<std::string> problems;
    for (const auto& block : set.blocks) {
        // A block gives one sentence, however many of its lines are broken.
        if (std::ranges::count(block.lines, "broken", &Line::keyword) > 0) {
            problems.push_back("Something is broken in " + block.title() + '.');
        }
    }
    return problems;
}

Json conflict_entry(const Conflict& conflict) {
    return {{"id", conflict.mine.id},
            {"name", conflict.mine.title},
            {"mine", conflict.mine.verb},
            {"theirs", conflict.theirs.verb},
            {"options", Json::array({"mine", "theirs"})}};
}

}  // namespace

Json uids_of(const Set& set) {
    Json uids = {{"tracks", Json::array()}, {"returns", Json::array()}, {"scenes", Json::array()}};
    for (const auto& block : set.blocks) {
        // The key is the kind with an "s": a "track" block goes to "tracks". A kind without a list
        // is passed over, and asking first matters because [] would add the unknown key.
        if (uids.contains(block.kind + 's')) uids[block.kind + 's'].push_back(block.id());
    }
    return uids;
}

Json tracks_of(const Set& set) {
    auto tracks = Json::array();
    for (const auto& block : set.blocks) {
        if (block.is_track()) tracks.push_back({{"id", block.id()}, {"name", block.name}});
    }
    return tracks;
}

Json manifest_of(const Pack& pack, const std::filesystem::path& packed_set) {
    const auto& release = pack.set.live_version;
    Json manifest = {
        {"schema", 1},
        {"set", file_entry(to_utf8(packed_set.filename()), digest_of(packed_set))},
        {"live", {{"creator", "Ableton Live " + release}, {"minor", pack.set.live_minor()}, {"release", release}}},
        {"tracks", tracks_of(pack.set)}};
    // The lists are made before they are filled, so a set without plugins still has "plugins": []
    // in its manifest.
    for (const auto* list : {"files", "missing", "factory", "plugins"}) manifest[list] = Json::array();

    for (const auto& [path, digest] : pack.files) manifest["files"].push_back(file_entry(path, digest));
    for (const auto& [path, track] : pack.missing) manifest["missing"].push_back({{"path", path}, {"used_by", track}});
    for (const auto& block : pack.set.blocks) {
        for (const auto& line : block.lines) {
            if (line.keyword() == "pack") add_once(manifest["factory"], {{"pack", line.rest()}});
            if (const auto plugin = plugin_in(line)) {
                add_once(manifest["plugins"], {{"format", plugin->format}, {"name", plugin->name}});
            }
        }
    }
    return manifest;
}

Json lacks_of(const Computer& computer, const Json& manifest) {
    Json answer = {{"factory_missing", Json::array()}, {"plugins_missing", Json::array()}};
    for (const auto& pack : manifest.value("factory", Json::array())) {
        if (computer.lacking_packs.contains(pack.at("pack"))) answer["factory_missing"].push_back(pack);
    }
    // value() gives a copy, so adding the reason leaves the caller's manifest as it was. A
    // manifest without the key counts as an empty list.
    for (auto& plugin : manifest.value("plugins", Json::array())) {
        const bool mac_only = plugin.at("format") == "AU";
        plugin["reason"] = mac_only ? "au_on_windows" : "not_found";
        // An "AU" plugin is reported whatever the computer's own list says, and keeps
        // "au_on_windows" even when that list names it too. Other formats are reported only when
        // listed.
        if (mac_only || computer.lacking_plugins.contains(plugin.at("name")))
            answer["plugins_missing"].push_back(plugin);
    }
    return answer;
}

Json diff_answer(const std::vector<Change>& changes) {
    std::string summary;
    auto list = Json::array();
    for (const auto& change : changes) {
        // The verb "added" and the title "Bass" make "Added Bass."; the sentences are joined by
        // single spaces, and no changes give an empty summary.
        auto sentence = change.verb + ' ' + change.title + '.';
        sentence[0] = static_cast<char>(std::toupper(sentence[0]));
        summary += (summary.empty() ? "" : " ") + sentence;
        list.push_back({{"id", change.id}, {"name", change.title}, {"change", change.verb}});
    }
    return {{"summary", summary}, {"changes", list}};
}

Json merge_answer(const Merge& merge, const std::string& their_name) {
    auto entries = Json::array();
    // Conflicts are answered first, because the merged set is not fit for checking until each has
    // a choice. Only then are broken lines looked for, and only a set without them is called
    // "merged".
    if (!merge.conflicts.empty()) {
        for (const auto& conflict : merge.conflicts) entries.push_back(conflict_entry(conflict));
        return {{"status", "needs_choice"}, {"conflicts", entries}};
    }
    if (const auto problems = problems_of(merge.set); !problems.empty()) {
        return {{"status", "failed_check"}, {"problems", problems}};
    }
    // With the name "Guest", a taken change reads "Guest changed Bass." What came from the user's
    // own side is not listed.
    for (const auto& change : merge.taken) entries.push_back(their_name + ' ' + change.verb + ' ' + change.title + '.');
    return {{"status", "merged"}, {"lines", entries}};
}

Json losses_list(const std::vector<Loss>& losses) {
    auto list = Json::array();
    for (const auto& loss : losses) {
        list.push_back({{"track", loss.track}, {"device", loss.device}, {"format", loss.format}, {"what", loss.what}});
    }
    return list;
}

}  // namespace tessolar::sandbox::engine

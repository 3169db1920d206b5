/*
 * Plays the part of a running Live for the tests. Keys pressed in the fake window system reach
 * obey(), and sound requests reach answer(); both work on one set kept in memory behind a lock,
 * which load() fills and save() writes to disk. A request that selects a track decides which one
 * the freeze key acts on later. Every request is logged, and asked_to() reads the log.
 */
#include "live/support/fake_live.h"

#include <algorithm>

#include "base/text.h"

namespace tessolar::test {
namespace {

constexpr std::string_view track_word = "track ";

// Keeps the order of the set, because answer() gives a track's position here as its index.
std::vector<std::string> track_names(std::string_view set_text) {
    std::vector<std::string> names;
    for (const auto line : split(set_text, '\n')) {
        if (line.starts_with(track_word)) names.emplace_back(line.substr(track_word.size()));
    }
    return names;
}

}  // namespace

FakeLive::FakeLive(Computer& computer, FakeWindowSystem& windows)
    : computer_(computer), windows_(windows), script(computer.link) {
    windows.on_press.set([this](const auto& keys) { obey(keys); });
    script.answer_sounds([this](const json::Value& request) { return answer(request); });
}

FakeLive::~FakeLive() {
    // The window system is only referred to and may go on pressing keys, so it must not keep a
    // callback into this object.
    windows_.on_press.set(nullptr);
}

void FakeLive::load(const Path& set) {
    {
        const auto memory = memory_.lock();
        memory->set = set;
        memory->text = contents_of(set);
        memory->frozen.clear();
    }
    script.hello(set);
    script.send("transport", {{"playing", false}});
    script.settle();
}

void FakeLive::edit(std::string text) {
    memory_.lock()->text = std::move(text);
}

void FakeLive::save() {
    // Works on a copy, so the frozen lines reach the file but not the set in memory. A save after
    // unfreezing therefore writes the plain text again.
    auto memory = memory_.copy();
    for (const auto& name : memory.frozen) {
        const Path audio = memory.set.parent_path() / "Freeze" / to_path(name + quirks.lock()->frozen_extension);
        put_file(audio, audio_of(name));
        // The line break is part of the match, so "track Lead" does not match in "track Lead 2".
        const auto header = formatted("{}{}\n", track_word, name);
        memory.text = replace_all(memory.text, header, formatted("{0}  frozen {1}\n  frozen {1}\n", header, audio));
    }
    computer_.save(memory.set, memory.text);
    script.report_save(memory.set);
}

void FakeLive::freeze(const std::string& track_name) {
    memory_.lock()->frozen.insert(track_name);
}

bool FakeLive::is_frozen(const std::string& track_name) const {
    return memory_.lock()->frozen.contains(track_name);
}

std::string FakeLive::audio_of(std::string_view track_name) {
    return formatted("the sound of {}", track_name);
}

void FakeLive::report(std::string_view state, json::Object members) {
    members.emplace("state", state);
    script.send("session_state", std::move(members));
    script.settle();
}

json::Array FakeLive::asked_to(std::string_view action) const {
    json::Array requests;
    for (auto request : memory_.copy().requests) {
        // Takes members from a copy, so the log stays whole. What is left can be compared with an
        // expected object directly.
        if (request.take("do") != action) continue;
        for (const auto* const key : {"v", "type", "id"}) request.take(key);
        requests.push_back(request);
    }
    return requests;
}

void FakeLive::obey(const FakeWindowSystem::Keys& keys) {
    const Quirks now = quirks.copy();
    // Comes before the lock below, because save() reads the same memory.
    if (keys == FakeWindowSystem::save_keys && now.saves) save();
    if (keys != FakeWindowSystem::freeze_keys) return;

    const auto memory = memory_.lock();
    // The freeze key is a toggle, as one key both freezes and unfreezes the selected track.
    if (!memory->frozen.contains(memory->selected)) {
        if (now.freezes) memory->frozen.insert(memory->selected);
    } else if (now.unfreezes) {
        memory->frozen.erase(memory->selected);
    }
}

json::Object FakeLive::answer(const json::Value& request) {
    // Logged before a quirk can replace the answer, so refused requests are counted too.
    memory_.lock()->requests.push_back(request);
    // Runs without either lock held, since a test's function may start another share or use this
    // Live.
    if (const auto own_answer = quirks.copy().answer) {
        if (auto replaced = own_answer(request)) return *std::move(replaced);
    }
    // Answered before the track is looked up, so ending works for any track.
    if (request["do"] == "end") return {{"ok", true}};

    const auto memory = memory_.lock();
    const auto names = track_names(memory->text);
    const auto track = std::ranges::find_if(names, [&](const auto& name) { return request["track"] == "id-" + name; });
    if (track == names.end()) return {{"ok", false}, {"reason", "no_track"}};
    if (request["select"] == true) memory->selected = *track;
    // The same answer serves all other actions. Tests find its "at" and "sum" again in the offers
    // that are shared.
    return {
        {"ok", true},
        {"name", *track},
        {"frozen", memory->frozen.contains(*track)},
        {"device", "Glimmer"},
        {"sum", "sum-" + *track},
        {"index", track - names.begin()},
        {"at", 7},
    };
}

}  // namespace tessolar::test

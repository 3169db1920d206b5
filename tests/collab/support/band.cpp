/*
 * Sets up the project that the stories share and moves it on through the real collab calls. An
 * edit changes one computer's set on disk, sharing sends that set to the service, and publishing
 * does both and insists on a version. Setup problems throw or fail at once, so that a story does
 * not go on from a state it never reached.
 */
#include "collab/support/band.h"

#include <stdexcept>

#include "base/text.h"
#include "collab/merge/get_changes.h"
#include "collab/open/create.h"
#include "collab/open/open.h"
#include "collab/share/share.h"

namespace tessolar::test {
namespace {

std::string edited(std::string_view text, std::string_view from, std::string_view to) {
    // Text that is missing would leave the set unchanged, and a test could then pass without
    // testing anything.
    if (!text.contains(from)) throw std::runtime_error(formatted("there is no \"{}\" in:\n{}", from, text));
    return replace_all(text, from, to);
}

}  // namespace

Band::Band() {
    const auto desk = ada.home.path() / "Desk";
    // The sample comes before the project is created, as the set refers to it. The id has to be
    // known before Bo joins.
    ada.save(desk / "Samples" / "kick.wav", "boom");
    ada.save(desk / "Idea.als", first_song);
    id = must(create_project(ada.collab, desk / "Idea.als", "Song", false))["projectId"].text();
    join(bo);
}

void Band::join(Computer& computer, sandbox::Role role) {
    service.add_member(id, computer.email(), role);
    must(open_project(computer.collab, id, true));
}

void Band::work_in_place(Computer& computer) {
    auto change = must(computer.user.store.edit());
    change.settings.collab_merged_set_in_place = true;
    must(change.save());
}

void Band::edit(Computer& computer, std::string_view from, std::string_view to) {
    computer.save(computer.set_of(id), edited(set_text(computer), from, to));
}

json::Value Band::share(Computer& computer, std::string_view note) {
    return must(share_version(computer.collab, id, note, false, collab::Skip{}));
}

json::Value Band::get_changes(Computer& computer) {
    return must(collab::get_changes(computer.collab, id));
}

void Band::publish(Computer& computer, std::string_view from, std::string_view to) {
    edit(computer, from, to);
    // The answer has no `versionId` when the computer is behind main, so it has to get changes
    // before it publishes.
    if (!share(computer).contains("versionId")) throw std::runtime_error("the edit did not become a version");
}

std::string song_with(std::initializer_list<std::pair<std::string_view, std::string_view>> edits) {
    std::string text(first_song);
    // Edits apply in order, so a later pair can name text that an earlier one put in.
    for (const auto& [from, to] : edits) text = edited(text, from, to);
    return text;
}

}  // namespace tessolar::test

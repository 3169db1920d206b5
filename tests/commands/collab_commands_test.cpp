/*
 * Runs the collaboration commands by name, with JSON arguments, against whole computers. In the
 * CollabCommands tests Ada and Bo share one sandbox service, and the fixture leaves both holding
 * the first version of a project made from Ada's set. A test then rewrites a set file on one side,
 * asks for a command and compares the answer, the service's head or the file that was opened. The
 * WithoutAProject tests use one computer that never signed in, to pin the argument checks and what
 * is answered when there is nothing to show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/support/whole_computer.h"
#include "base/support/results.h"
#include "base/text.h"
#include "sandbox/service/service.h"

namespace tessolar::test {
namespace {

using json::Object;
using testing::HasSubstr;

// Gives the text of a small set: song("slap") is the version line, the track line, "  clip slap"
// and a final newline. Whatever is passed as more follows that newline, so it must be whole lines
// that end in their own newline.
std::string song(std::string_view bass, std::string_view more = "") {
    return formatted("Live 12.1.5\ntrack Bass\n  clip {}\n{}", bass, more);
}

/// Someone at a whole computer, who acts through the commands alone.
struct User : WholeComputer {
    User(sandbox::Service& service, std::string_view name) : WholeComputer(service.origin()) {
        const auto device = service.add_device(to_ascii_lower(name) + "@example.test", name);
        sign_in(device.account.email, device.token);
        start();
    }

    // Puts the project id into its own copy of the arguments, replacing any that was passed. The
    // command has to succeed here; a test that expects a refusal calls invoke and failure_of
    // instead.
    json::Value ask(std::string_view command, Object arguments = {}) {
        arguments["projectId"] = project_id;
        return must(invoke(command, arguments));
    }

    // Asks the program for the path each time rather than remembering it. It needs a project that
    // is open on this computer, because collab_local answers null otherwise.
    Path set() {
        const auto local = ask("collab_local");
        return to_path(local["folder"].text()) / to_path(local["state"]["setName"].text());
    }

    // Empty until the fixture has created the project, so collab_create itself is sent an empty
    // id.
    std::string project_id;
};

struct CollabCommands : testing::Test {
    CollabCommands() {
        const auto set = put_file(ada.folder() / "Idea.als", song("root notes"));
        id = ada.ask("collab_create", {{"setPath", to_text(set)}, {"name", "Song"}})["projectId"].text();
        ada.project_id = bo.project_id = id;
        // Membership comes before Bo's first open. That open only asks, answering false, and
        // nothing is opened until the call is repeated with confirm.
        service.add_member(id, "bo@example.test");
        EXPECT_EQ(bo.ask("collab_open")["opened"], false);
        EXPECT_EQ(bo.ask("collab_open", {{"confirm", true}})["opened"], true);
    }

    // Declared before the users because they are built from it, and so also destroyed after them.
    sandbox::Service service;
    User ada{service, "Ada"};
    User bo{service, "Bo"};
    std::string id;
};

TEST_F(CollabCommands, ShareMergeUndoAndOpenWhatWasThereBefore) {
    // Both edits start from the first version. Ada shares first and gets number 2, so Bo's share
    // is answered with behind and no new version is made from it.
    put_file(ada.set(), song("slap"));
    put_file(bo.set(), song("walking"));
    EXPECT_EQ(ada.ask("collab_share", {{"note", "Funk"}})["number"], 2);
    EXPECT_EQ(service.head(id).note, "Funk");
    EXPECT_EQ(bo.ask("collab_share", {{"note", nullptr}}), (Object{{"behind", true}}));

    // The merge id ties the choices to the changes that were just listed. Taking "theirs" for the
    // Bass track replaces Bo's "walking" clip with Ada's "slap" in his own set file.
    const auto merge_id = bo.ask("collab_get_changes")["mergeId"];
    bo.ask("collab_resolve", {{"mergeId", merge_id}, {"choices", Object{{"track:Bass", "theirs"}}}});
    EXPECT_EQ(contents_of(bo.set()), song("slap"));
    EXPECT_FALSE(bo.events.payloads("collab://progress").empty());

    // Reads the file that was last handed to the opener, at the moment of the call, so it must
    // come after the command whose result it checks.
    const auto opened_set = [&] { return contents_of(bo.ui.opener.paths.last().value()); };
    // Bo's set from before the merge was kept as a copy, which is how "walking" can still be
    // opened although his set now says "slap".
    bo.ask("collab_kept_open", {{"id", bo.ask("collab_kept_list")["copies"][0]["id"]}});
    EXPECT_EQ(opened_set(), song("walking"));
    // The front of the service's list is the version that the project was created with.
    bo.ask("collab_open_version", {{"versionId", service.versions(id).front().id}});
    EXPECT_EQ(opened_set(), song("root notes"));
    EXPECT_EQ(bo.ask("collab_open_my_set"), Object());
    EXPECT_EQ(opened_set(), song("slap"));
    EXPECT_EQ(bo.ask("collab_undo_merge"), Object());
    EXPECT_EQ(opened_set(), song("walking"));
}

TEST_F(CollabCommands, SendHearCloseAndAcceptAReview) {
    put_file(bo.set(), song("walking"));
    // Sending for review takes no version number: the later accept is what makes number 2.
    const auto review_id = bo.ask("collab_send_for_review", {{"note", "Jazz"}})["reviewId"];
    const Object review{{"projectId", id}, {"reviewId", review_id}};

    EXPECT_EQ(ada.ask("collab_review_open", review)["author"], "Bo");
    EXPECT_EQ(ada.ask("collab_review_close", review), Object());
    // Closing a review also withdraws the right to accept it, even though Ada had opened it
    // before. She has to open it again first.
    EXPECT_EQ(failure_of(ada.invoke("collab_review_accept", review)), "Listen to the changes first.");
    ada.ask("collab_review_open", review);
    EXPECT_EQ(ada.ask("collab_review_accept", review)["number"], 2);

    // The accepted version carries Bo's bytes and the note he sent, though it was Ada who accepted
    // it.
    EXPECT_EQ(service.set_bytes(service.head(id)), song("walking"));
    EXPECT_EQ(service.head(id).note, "Jazz");
}

TEST_F(CollabCommands, OnlySavingAVersionDuringLiveWorkMayFollowANewerOneAndItAsksFirst) {
    // Version 2 gains a device, Glimmer, that Bo's set lacks, so a version saved from his set
    // would lose it.
    put_file(ada.set(), song("root notes", "track Pad\n  plugin VST3 Glimmer = warm\n"));
    ada.ask("collab_save_version");
    put_file(bo.set(), song("walking"));
    // Writes the session's state straight into Bo's program, so no link to Live and no second
    // member is needed.
    const auto live_work_is = [&](std::string state) {
        bo.modules().live.session.change().store({.view = {.project_id = id, .state = std::move(state)}});
    };

    // Joining is not enough: even with sure set, the save is still answered with behind.
    live_work_is("joining");
    EXPECT_EQ(bo.ask("collab_save_version", {{"sure", true}})["behind"], true);
    live_work_is("live");
    // Being live does not help a plain share, only collab_save_version.
    EXPECT_EQ(bo.ask("collab_share")["behind"], true);
    // Without a yes, the answer lists what would be lost and saves nothing. The next call gets
    // number 3, directly after Ada's 2, which shows that the earlier attempts used up no number.
    EXPECT_EQ(bo.ask("collab_save_version", {{"sure", nullptr}})["losing"][0]["device"], "Glimmer");
    EXPECT_EQ(bo.ask("collab_save_version", {{"sure", true}, {"note", "Mine"}})["number"], 3);
    EXPECT_EQ(service.head(id).note, "Mine");
}

TEST(WithoutAProject, EveryIdentifierIsStillChecked) {
    WholeComputer computer;
    computer.start();
    // Holds every key that the commands below need, as keys a command does not take are ignored.
    // Each check spoils a single key in a copy, so the failure can only come from that key.
    const Object valid{{"projectId", "p"}, {"versionId", "v"}, {"reviewId", "r"},
                       {"mergeId", "m"},   {"id", "latest"},   {"choices", Object()}};
    const auto failure_with_bad = [&](const char* key, std::string_view command) {
        auto arguments = valid;
        arguments[key] = "../other";
        return failure_of(computer.invoke(formatted("collab_{}", command), arguments));
    };

    for (const auto* command :
         {"local", "open", "open_version", "open_my_set", "kept_list", "kept_open", "get_changes", "resolve",
          "undo_merge", "share", "save_version", "send_for_review", "review_open", "review_accept", "review_close"}) {
        EXPECT_EQ(failure_with_bad("projectId", command), "That id is not valid.") << command;
    }
    for (const auto* command : {"review_open", "review_accept", "review_close"}) {
        EXPECT_EQ(failure_with_bad("reviewId", command), "That id is not valid.") << command;
    }
    EXPECT_EQ(failure_with_bad("versionId", "open_version"), "That id is not valid.");
    EXPECT_EQ(failure_with_bad("mergeId", "resolve"), "That id is not valid.");

    EXPECT_EQ(must(computer.invoke("collab_local", valid)), nullptr);
    EXPECT_EQ(must(computer.invoke("collab_kept_list", valid)), (Object{{"copies", json::Array()}, {"more", 0}}));
    // The same command with a bad id was refused for the id, so that check comes before the one
    // for being signed in.
    EXPECT_EQ(failure_of(computer.invoke("collab_open", valid)), "Sign in first.");
    EXPECT_THAT(failure_of(computer.invoke("collab_resolve", Object{{"projectId", "p"}, {"mergeId", "m"}})),
                HasSubstr("missing required key choices"));
}

TEST(WithoutAProject, ChoosingASetAnswersItsPathOrNothing) {
    WholeComputer computer;
    computer.start();
    // No file was queued for the dialog, which stands for a person who cancels: the answer is null
    // and not a failure.
    EXPECT_EQ(must(computer.invoke("collab_choose_set")), nullptr);

    const auto set = computer.folder() / to_path("Été.als");
    computer.ui.dialogs.will_choose(set);
    EXPECT_EQ(must(computer.invoke("collab_choose_set")), (Object{{"path", to_text(set)}}));
    EXPECT_EQ(computer.ui.dialogs.file_choosers.last().value().extension, "als");

    // Half a character, in UTF-16 as in UTF-8.
    computer.ui.dialogs.will_choose(Path::string_type(1, static_cast<Path::value_type>(0xD8D8)));
    // Such a path has no text form. Where path units have 16 bits, 0xD8D8 is a high surrogate
    // without its partner; cut down to one byte it is 0xD8, which starts a two-byte sequence that
    // never ends. The user gets the general message.
    EXPECT_EQ(failure_of(computer.invoke("collab_choose_set")), "Something went wrong. Try again.");
}

TEST(WithoutAProject, TheLinkWithLiveIsReportedWithEveryKey) {
    WholeComputer computer;
    computer.start();
    // Compares the raw text rather than parsed JSON, so the order of the keys counts and an
    // unknown value must be written as null instead of being left out.
    EXPECT_EQ(must(computer.begin_invoke("collab_live").get()),
              R"({"connected":false,"scriptVersion":null,"liveVersion":null,"setPath":null,)"
              R"("savedAt":null,"loadedAt":null,"starting":false})");
}

}  // namespace
}  // namespace tessolar::test

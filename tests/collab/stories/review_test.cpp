/*
 * Plays reviews from end to end: Bo edits his set and sends it, Ada opens a preview built next to
 * her own set, and accepting turns that preview into main's next version. The preview is named
 * after the author, so two reviews by Bo share one path, and many tests turn on which review the
 * file belongs to and whether it was saved after it was built. A save that a rebuild, a close or
 * an accept would wipe out has to turn up among the kept copies. The calls follow one order: send,
 * listen, then accept or close.
 */
#include "collab/kept/copies.h"
#include "collab/project/layout.h"
#include "collab/resolve.h"
#include "collab/review/reviews.h"
#include "collab/support/band.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// Bo sends, Ada listens.
struct Reviewing : Band {
    // Edits pile up in Bo's set, so a second review holds the first one's change too, and its
    // `from` has to name the text that the first one put in.
    std::string send(std::string_view from, std::string_view to, std::string_view note = "") {
        edit(bo, from, to);
        return must(send_for_review(bo.collab, id, note))["reviewId"].text();
    }
    json::Value listen(std::string_view review) { return must(review_open(ada.collab, id, review)); }
    Result<json::Value> accept(std::string_view review, std::string_view note = "") {
        return review_accept(ada.collab, id, review, note);
    }

    /// The sets kept from Ada's preview, newest first.
    std::vector<std::string> kept_previews() {
        // Expects each kept copy to come from the preview, so a copy made of Ada's own set would
        // fail the test that asks.
        std::vector<std::string> sets;
        for (const auto& copy : collab::list_kept_copies(folder(ada), "Song.als")) {
            EXPECT_EQ(copy.set_name, preview.filename().string());
            sets.push_back(contents_of(collab::layout::before_merge_file(folder(ada), copy.id, ".als")));
        }
        return sets;
    }
    // The text differs from what a build writes, in size as well as in content, and the caller
    // gets it back to look for among the kept copies.
    std::string save_into_preview(std::string_view how) {
        auto saved = song_with({{"root notes", formatted("walking, {}", how)}});
        ada.save(preview, saved);
        return saved;
    }

    // The base class is constructed before this member, so the project exists and has its id by
    // the time `folder(ada)` asks for it.
    const Path preview = folder(ada) / "Song (review - Bo).als";
    const std::string listen_first = "Listen to the changes first.";
};

TEST_F(Reviewing, AReviewIsSentHeardAndAccepted) {
    service.set_review_flow(id, true);
    EXPECT_EQ(failure_of(send_for_review(bo.collab, id, "")), "There are no changes to send.");
    // The sample has to be in Bo's folder before he sends, as the set he sends names it.
    bo.save(folder(bo) / "Samples" / "bass.wav", "hum");
    const auto review = send("clip root notes", "file Samples/bass.wav", " Real bass ");
    // Work of Ada's own that she has not shared. It must not get into the preview, and must
    // outlast listening and accepting.
    edit(ada, "melody", "unfinished");
    const auto adas_state = state(ada);
    EXPECT_EQ(failure_of(accept(review)), listen_first);

    const auto heard = listen(review);
    EXPECT_EQ(heard["author"], "Bo");
    EXPECT_EQ(heard["opened"], true);
    EXPECT_THAT(heard["lines"].elements(), SizeIs(1));
    EXPECT_EQ(ada.opener.paths.last(), preview);
    // Main has not moved since Bo's base, so merging his draft into it gives exactly his set.
    EXPECT_EQ(contents_of(preview), set_text(bo));
    EXPECT_EQ(contents_of(folder(ada) / "Samples" / "bass.wav"), "hum");

    // A note of nothing but blanks counts as none, so the version takes the note sent with the
    // review, trimmed to "Real bass".
    const auto accepted = must(accept(review, "  "));
    const auto head = service.head(id);
    EXPECT_EQ(accepted, (json::Object{{"number", 2}, {"versionId", head.id}}));
    EXPECT_EQ(head_text(), set_text(bo));
    EXPECT_EQ(head.note, "Real bass");
    EXPECT_EQ(head.set.path, "Song.als");
    // The accepted version points back to the draft behind the review, which ties main's history
    // to what Bo sent.
    EXPECT_EQ(head.second_parent_id, service.reviews(id).at(0).draft_id);
    EXPECT_EQ(service.reviews(id).at(0).status, "accepted");

    // Accepting makes a version on the service but does not bring it into Ada's set: her edit, her
    // base and the rest of her state are as they were before she listened.
    EXPECT_EQ(set_text(ada), song_with({{"melody", "unfinished"}}));
    EXPECT_EQ(state(ada), adas_state);
    EXPECT_EQ(ada.opener.paths.last(), ada.set_of(id));
    EXPECT_FALSE(os::exists(preview));
    EXPECT_THAT(names_in(collab::layout::merges_dir(folder(ada))), IsEmpty());
    EXPECT_EQ(failure_of(review_open(ada.collab, id, review)), "This review is no longer open.");
    EXPECT_EQ(get_changes(bo)["number"], 2);
}

TEST_F(Reviewing, WhatTheListenerSavedInThePreviewIsAccepted) {
    const auto review = send("root notes", "walking", "Bo's note");
    listen(review);
    // Accepting sends the preview as it is on disk, so the version has "walking, quieter" and not
    // the "walking" of Bo's draft.
    ada.save(preview, song_with({{"root notes", "walking, quieter"}}));

    must(accept(review, " Ada's note "));

    EXPECT_EQ(head_text(), song_with({{"root notes", "walking, quieter"}}));
    EXPECT_EQ(service.head(id).note, "Ada's note");
}

TEST_F(Reviewing, WhatTheListenerSavedInThePreviewIsKeptBeforeItIsBuiltAgainOrRemoved) {
    const auto first = send("root notes", "walking");
    listen(first);
    // Building again over a preview that nobody saved into keeps no copy, or the list would fill
    // up with sets that can be built at any time.
    listen(first);
    EXPECT_THAT(kept_previews(), IsEmpty());

    // Three saves, each followed by another event that replaces or removes the file: the same
    // review heard again, another review by Bo, and closing. Each must leave a copy, and the list
    // gives them newest first.
    const auto before_hearing_again = save_into_preview("quieter");
    listen(first);
    EXPECT_EQ(contents_of(preview), song_with({{"root notes", "walking"}}));
    const auto before_the_next_review = save_into_preview("louder");
    const auto second = send("walking", "slap");
    listen(second);
    const auto before_closing = save_into_preview("muted");
    must(review_close(ada.collab, id, second));

    EXPECT_FALSE(os::exists(preview));
    EXPECT_THAT(kept_previews(), ElementsAre(before_closing, before_the_next_review, before_hearing_again));
}

TEST_F(Reviewing, ASaveIntoThePreviewThatKeepsItsTimeIsToldByItsSize) {
    const auto review = send("root notes", "walking");
    listen(review);
    const auto built_at = must(os::file_info(preview)).modified;
    const auto saved = save_into_preview("quieter");
    // Puts back the time that the build left, so only the size can tell the save apart: "walking,
    // quieter" is nine bytes longer than "walking". A check of the time alone would take the file
    // for untouched, and closing would delete Ada's work.
    must(os::set_modified(preview, built_at));
    must(review_close(ada.collab, id, review));

    EXPECT_THAT(kept_previews(), ElementsAre(saved));
}

TEST_F(Reviewing, WhatTheListenerSavesAfterHearingAgainFailedIsKept) {
    const auto review = send("root notes", "walking");
    listen(review);
    // The rebuild fails while it downloads. The preview must stay as it was, and so must what is
    // known of how it was built, or the save below would pass for the built file and be
    // overwritten.
    service.inject("POST */download", sandbox::fault::answer(500));
    EXPECT_FALSE(review_open(ada.collab, id, review));
    EXPECT_EQ(contents_of(preview), song_with({{"root notes", "walking"}}));

    // Live still shows the preview.
    const auto after_the_failure = save_into_preview("quieter");
    listen(review);
    EXPECT_EQ(contents_of(preview), song_with({{"root notes", "walking"}}));
    EXPECT_THAT(kept_previews(), ElementsAre(after_the_failure));
}

TEST_F(Reviewing, WhatTheListenerSavesWhileTheAcceptIsSentIsKept) {
    const auto review = send("root notes", "walking");
    listen(review);
    const auto heard = save_into_preview("quieter");
    std::string while_sending;
    // Runs the save just before the service handles the post, when the set to send has already
    // been read. Main therefore gets "quieter", and "louder" is in no version, so it has to be
    // kept before the preview is removed.
    service.inject("POST */versions", sandbox::fault::before([&] { while_sending = save_into_preview("louder"); }));

    must(accept(review));

    EXPECT_EQ(head_text(), heard);
    EXPECT_FALSE(os::exists(preview));
    EXPECT_THAT(kept_previews(), ElementsAre(while_sending));
}

TEST_F(Reviewing, WhatTheListenerSavesWhileARebuildWaitsForAnswersIsKept) {
    const auto first = send("root notes", "walking");
    listen(first);
    // Changes the same clip as the review does, so listening again cannot build a set. It answers
    // with a merge that has the review's id, and the earlier preview stays on disk, where Ada can
    // still save into it.
    publish(ada, "root notes", "slap");
    EXPECT_EQ(listen(first)["mergeId"], first);
    const auto while_answering = save_into_preview("quieter");
    // "theirs" takes the review's side of the Bass track. Answering builds the preview anew, so
    // this is the moment when the save above has to be kept.
    must(resolve(ada.collab, id, first, json::Object{{"track:Bass", "theirs"}}));
    EXPECT_THAT(kept_previews(), ElementsAre(while_answering));

    // The same when another review by the same author took the preview over and is waiting for answers.
    const auto second = send("walking", "muted");
    publish(ada, "slap", "fretless");
    // The file on disk is still the one built for the first review while the second waits. A check
    // that looked only at the second review's own build would miss the save that follows.
    EXPECT_EQ(listen(second)["mergeId"], second);
    const auto while_the_other_waits = save_into_preview("louder");
    must(resolve(ada.collab, id, second, json::Object{{"track:Bass", "theirs"}}));
    EXPECT_THAT(kept_previews(), ElementsAre(while_the_other_waits, while_answering));
}

TEST_F(Reviewing, TheListenersOwnFilesDoNotReplaceMainsOrTheReviews) {
    const auto sample = [&](Computer& computer, const char* name) { return folder(computer) / "Samples" / name; };
    // Ada's folder keeps these "old" samples while Cy replaces one on main and Bo the other in his
    // review. The merge has to fetch both newer ones, though files of the same names lie in her
    // folder.
    for (const auto* name : {"a.wav", "b.wav"}) ada.save(sample(ada, name), "old");
    publish(ada, "clip root notes", "file Samples/a.wav\n  file Samples/b.wav");
    get_changes(bo);
    Computer cy{world, "Cy"};
    join(cy);

    cy.save(sample(cy, "a.wav"), "Cy's");
    publish(cy, "melody", "hook");
    bo.save(sample(bo, "b.wav"), "Bo's");
    const auto review = send("four on the floor", "breakbeat");
    // This sample belongs to neither main nor the review. The version must go on using "boom", and
    // Ada's own file must stay as she saved it.
    ada.save(sample(ada, "kick.wav"), "not shared");
    listen(review);
    must(accept(review));

    std::vector<std::string> contents;
    for (const auto& file : service.head(id).files) contents.push_back(service.content(file.sha256).value());
    EXPECT_THAT(contents, testing::ElementsAre("Cy's", "Bo's", "boom"));
    EXPECT_EQ(contents_of(sample(ada, "kick.wav")), "not shared");
}

TEST_F(Reviewing, AfterMainHasMovedItHasToBeHeardAgain) {
    const auto review = send("root notes", "walking");
    listen(review);
    publish(ada, "melody", "hook");
    const auto both = song_with({{"root notes", "walking"}, {"melody", "hook"}});

    // Nobody has heard main's new version together with the review, so accepting makes no version.
    // It builds and opens the preview again and succeeds with `listenAgain`, and a second accept
    // then makes version 3.
    const auto again = must(accept(review));
    EXPECT_EQ(again["listenAgain"], true);
    EXPECT_EQ(again["message"], "Main changed while you listened. Listen again.");
    EXPECT_EQ(again["review"]["opened"], true);
    EXPECT_EQ(contents_of(preview), both);
    EXPECT_THAT(service.versions(id), SizeIs(2));

    EXPECT_EQ(must(accept(review))["number"], 3);
    EXPECT_EQ(head_text(), both);
}

TEST_F(Reviewing, AnOldPreviewIsNotAcceptedWhileTheNewOneWaitsForAnswers) {
    const auto review = send("root notes", "walking");
    listen(review);
    edit(ada, "melody", "hook");
    // Sharing takes the whole set, so version 2 has both "hook" and "slap". Only "slap" collides
    // with Bo's "walking"; "hook" merges without a question.
    publish(ada, "root notes", "slap");

    EXPECT_EQ(must(accept(review))["review"]["mergeId"], review);
    // The preview on disk predates version 2, and the choice for Bass is still open. Accepting has
    // to refuse until the answer has built a new preview.
    EXPECT_EQ(failure_of(accept(review)), listen_first);

    EXPECT_EQ(must(resolve(ada.collab, id, review, json::Object{{"track:Bass", "theirs"}}))["opened"], true);
    must(accept(review));
    EXPECT_EQ(head_text(), song_with({{"root notes", "walking"}, {"melody", "hook"}}));
}

TEST_F(Reviewing, TwoReviewsByOneAuthorAreNotMistakenForEachOther) {
    const auto first = send("root notes", "walking");
    const auto second = send("walking", "slap");
    listen(first);
    listen(second);

    // Listening to the second review replaced the first one's preview under the same name.
    // Accepting the first would otherwise publish "slap" as if it were "walking".
    EXPECT_EQ(failure_of(accept(first)), listen_first);
    // Closing the first review succeeds but must leave the file alone, as it now belongs to the
    // second, which is accepted next.
    EXPECT_EQ(must(review_close(ada.collab, id, first)), json::Object());
    must(accept(second));
    EXPECT_EQ(head_text(), song_with({{"root notes", "slap"}}));
}

TEST_F(Reviewing, ClosingRemovesThePreviewAndLeavesTheReviewOpen) {
    const auto review = send("root notes", "walking");
    listen(review);
    must(review_close(ada.collab, id, review));
    EXPECT_FALSE(os::exists(preview));

    // So it does when the preview is left from before a rebuild that ended in choices.
    listen(review);
    publish(ada, "root notes", "slap");
    // Now there are two things to clear: the preview from before version 2 and the merge that
    // waits for answers. Closing has to remove both.
    EXPECT_EQ(listen(review)["mergeId"], review);
    must(review_close(ada.collab, id, review));

    EXPECT_FALSE(os::exists(preview));
    EXPECT_THAT(names_in(collab::layout::merges_dir(folder(ada))), IsEmpty());
    EXPECT_EQ(service.reviews(id).at(0).status, "open");
}

TEST_F(Reviewing, ARefusedAcceptKeepsThePreviewAndADeletedPreviewIsNotAccepted) {
    const auto review = send("  file Samples/kick.wav\n", "");
    // Bo listens to his own review. He is a member, so the refusal comes from his role, as the
    // review drops a file from the project.
    must(review_open(bo.collab, id, review));

    EXPECT_EQ(failure_of(review_accept(bo.collab, id, review, "")),
              "Only the Owner can remove files from the project. These files would be removed: Samples/kick.wav");
    // With the file gone there is nothing that was heard, so accepting asks him to listen rather
    // than build the set again unheard.
    must(os::remove_file(folder(bo) / preview.filename()));
    EXPECT_EQ(failure_of(review_accept(bo.collab, id, review, "")), listen_first);
}

}  // namespace
}  // namespace tessolar::test

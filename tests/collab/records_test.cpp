// Files that earlier versions wrote have to stay readable, so every key and its place is pinned here.

#include "collab/records.h"

#include "json/support/readings.h"

namespace tessolar::collab {
namespace {

using test::expect_form;
using test::expect_from_text;

TEST(StoredRecords, StateAndProjectList) {
    // No schema is given here, yet the text begins with "schema":1, so that is what a new State
    // carries. The order of the fields matters too, because the array cases below are read by
    // position.
    expect_form(State{.project_id = "p",
                      .project_name = "Song",
                      .role = "owner",
                      .set_name = "Song v2.als",
                      .base_version_id = "v",
                      .base_number = -2,
                      .last_draft_id = "d",
                      .last_draft_fp = "f",
                      .last_draft_packed = "d.als",
                      .last_draft_manifest = "d.json",
                      .read_only = true,
                      .main_set_name = "Song.als"},
                R"({"schema":1,"projectId":"p","projectName":"Song","role":"owner","setName":"Song v2.als",)"
                R"("baseVersionId":"v","baseNumber":-2,"lastDraftId":"d","lastDraftFp":"f","lastDraftPacked":"d.als",)"
                R"("lastDraftManifest":"d.json","readOnly":true,"mainSetName":"Song.als"})");
    // The array stops after lastDraftManifest, its 11th element, so the 12th, readOnly, is the
    // first one lacking. Column 40 is the closing bracket. The 13th, mainSetName, may be absent:
    // the state inside BeforeMerge below is read from 12 elements.
    expect_from_text<State>({
        {R"([1,"","","","","",1,null,null,null,null])",
         "invalid length 11, expected struct State with 13 elements at line 1 column 40"},
    });
    // The backslash is doubled by JSON's escaping, while the ú is written as it is.
    expect_form(std::vector<Entry>{{.project_id = "p", .folder = to_path(R"(C:\Música)"), .read_only = true}},
                R"([{"projectId":"p","folder":"C:\\Música","readOnly":true}])");
}

TEST(StoredRecords, PlanAndBeforeMerge) {
    expect_form(Plan{.kind = "review",
                     .base_id = "b",
                     .head_id = "h",
                     .head_number = 4,
                     .their_name = "Ann",
                     .state_base = "s",
                     .mine_id = "m",
                     .mine_fp = "f",
                     .review_id = "r",
                     .draft_id = "d",
                     .preview = "p.als",
                     .review_note = "n"},
                R"({"kind":"review","baseId":"b","headId":"h","headNumber":4,"theirName":"Ann","stateBase":"s",)"
                R"("mineId":"m","mineFp":"f","reviewId":"r","draftId":"d","preview":"p.als","reviewNote":"n"})");
    // Five elements are enough for a Plan. The seven after theirName are optional and are written
    // as null.
    expect_from_text<Plan>({
        {R"(["k","b","h",4,"Ann"])",
         R"({"kind":"k","baseId":"b","headId":"h","headNumber":4,"theirName":"Ann","stateBase":null,"mineId":null,)"
         R"("mineFp":null,"reviewId":null,"draftId":null,"preview":null,"reviewNote":null})"},
    });
    // Absent fields are written in two ways: newSet and head come out as null, while mainSetName,
    // absent from the inner state, gets no key at all. The schema stays 7 as it was read, and is
    // not set back to 1.
    expect_from_text<BeforeMerge>({
        {R"([[7,"p","n","r","s","v",1,null,null,null,null,false],"m","k.als","b.als","b.json"])",
         R"({"state":{"schema":7,"projectId":"p","projectName":"n","role":"r","setName":"s","baseVersionId":"v",)"
         R"("baseNumber":1,"lastDraftId":null,"lastDraftFp":null,"lastDraftPacked":null,"lastDraftManifest":null,)"
         R"("readOnly":false},"mergeId":"m","set":"k.als","base":"b.als","baseManifest":"b.json","newSet":null,"head":null})"},
    });
}

TEST(StoredRecords, DraftQueue) {
    const Item item{.packed = "d.als",
                    .manifest = "m.json",
                    .diff = "d.json",
                    .summary = "s",
                    .fp = "f",
                    .parent_id = "a",
                    .second_parent_id = "b",
                    .created_at = "t"};
    expect_form(Queue{.items = {item}, .stopped = "Why."},
                R"({"items":[{"packed":"d.als","manifest":"m.json","diff":"d.json","summary":"s","fp":"f",)"
                R"("parentId":"a","secondParentId":"b","mergeId":null,"createdAt":"t"}],"stopped":"Why."})");
    // The item in the second case has five of its nine elements. The three after fp are optional,
    // so the first one really lacking is createdAt, and the error counts the 8 before it. Column
    // 18 is the bracket that closes the item.
    expect_from_text<Queue>({
        {"[]", R"({"items":[],"stopped":null})"},
        {R"([[["","","","",""]]])", "invalid length 8, expected struct Item with 9 elements at line 1 column 18"},
    });
}

TEST(StoredRecords, NotesAndCaches) {
    expect_form(Note{.why = "merge", .set_name = "s"}, R"({"why":"merge","setName":"s"})");
    expect_form(Kept{.fp = "f", .head = "h"}, R"({"fp":"f","head":"h","number":null})");
    expect_form(LastPack{.set = "s", .size = 1, .modified_ns = 2, .fp = "f"},
                R"({"set":"s","size":1,"modifiedNs":2,"fp":"f"})");
    // The spelling of keys differs between records: modifiedNs in the last pack, modified_ns here.
    // Making them alike would change the stored form.
    expect_form(LiveIds{.size = 1, .modified_ns = 2, .uids = nullptr}, R"({"size":1,"modified_ns":2,"uids":null})");
    expect_form(KnownMap{{"a", {.size = 1, .modified_ms = 2, .sha256 = "aa"}}},
                R"({"a":{"size":1,"modified_ms":2,"sha256":"aa"}})");
}

TEST(KeptEntryPayload, ReachesTheWebApplicationWithSortedKeys) {
    // The fields are given in another order than the text has them: bytes comes last here and
    // first there.
    const json::Value entry = KeptEntry{.id = "i", .when = "t", .why = "merge", .set_name = "s", .bytes = 9};

    EXPECT_EQ(json::compact(entry), R"({"bytes":9,"id":"i","setName":"s","when":"t","why":"merge"})");
}

}  // namespace
}  // namespace tessolar::collab

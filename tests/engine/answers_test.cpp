/*
 * Checks how the engine's JSON answers become typed values and how a manifest is written back.
 * Most cases pass a text through the reader and compare either the form written again or the exact
 * failure message. Objects may come as arrays of their members in order, unless a type refuses
 * that, so both spellings appear. The merge cases differ in that the status decides which type
 * comes out.
 */
#include "engine/answers.h"

#include "json/support/readings.h"

namespace tessolar::engine {
namespace {

using test::expect_form;
using test::expect_from_text;
using test::expect_from_value;
using test::failure_of;
using test::must;

// An empty fingerprint counts as unknown, just like a missing one, so two empty ones do not match
// although the strings are equal.
TEST(SameWork, OnlyTwoKnownEqualFingerprintsMatch) {
    using Print = std::optional<std::string>;
    const std::vector<std::tuple<Print, Print, bool>> cases{
        {"ab12", "ab12", true},
        {"ab12", "ab13", false},
        {"ab12", std::nullopt, false},
        {std::nullopt, "ab12", false},
        {std::nullopt, std::nullopt, false},
        {"", "", false},
        {"", std::nullopt, false},
    };
    for (const auto& [one, other, same] : cases) {
        EXPECT_EQ(same_work(one, other), same) << one.value_or("(none)") << " and " << other.value_or("(none)");
    }
}

TEST(Manifest, IsWrittenWithItsOwnKeysFirstAndTheOthersAfterThem) {
    // `UINT64_MAX` has to come out digit for digit, which a detour through a floating-point number
    // would spoil. The second file shows what is written for defaults: an empty `sha256` and a
    // `size` of 0, but no `kind`. The contents of `extra` stand at the top level, not under a key
    // of that name.
    expect_form(
        Manifest{.schema = 2,
                 .set = {.path = "Song.als", .sha256 = "aa", .size = UINT64_MAX},
                 .live = {.creator = "Live 12", .minor = "12.0", .release = "12.1"},
                 .files = {{.path = "a.wav", .sha256 = "bb", .size = 1, .kind = "sample"}, {.path = "b.wav"}},
                 .factory = {"Pack"},
                 .plugins = {1.5},
                 .missing = {{.path = "c.wav", .used_by = "Bass"}},
                 .tracks = {nullptr},
                 .extra = {{"computer", true}}},
        R"({"schema":2,"set":{"path":"Song.als","sha256":"aa","size":18446744073709551615},)"
        R"("live":{"creator":"Live 12","minor":"12.0","release":"12.1"},)"
        R"("files":[{"path":"a.wav","sha256":"bb","size":1,"kind":"sample"},{"path":"b.wav","sha256":"","size":0}],)"
        R"("factory":["Pack"],"plugins":[1.5],"missing":[{"path":"c.wav","used_by":"Bass"}],"tracks":[null],)"
        R"("computer":true})");
}

TEST(Manifest, FillsInWhatIsLeftOutAndKeepsWhatItDoesNotKnow) {
    // The repeated `zeta` keeps its last value, 2, and the escaped key is read as `alpha`.
    // `Schema` differs from `schema` in case, so it is kept as an unknown key. Unknown keys are
    // written in byte order, capitals first, also inside their values, whereas the unknown `x`
    // within `live` is dropped.
    const std::initializer_list<test::Reading> readings{
        {R"({"zeta":1,"\u0061lpha":null,"schema":1,"Schema":{"b":"\n","a":2},"set":["s","aa",3],"live":{"x":1},)"
         R"("missing":[["m"]],"zeta":2})",
         R"({"schema":1,"set":{"path":"s","sha256":"aa","size":3},"live":{"creator":"","minor":null,"release":""},)"
         R"("files":[],"factory":[],"plugins":[],"missing":[{"path":"m","used_by":""}],"tracks":[],)"
         R"("Schema":{"a":2,"b":"\n"},"alpha":null,"zeta":2})"}};
    expect_from_text<Manifest>(readings);
    expect_from_value<Manifest>(readings);
}

TEST(Manifest, HasNoArrayFormAndCountsItsOtherKeysTowardTheDepth) {
    // The manifest is read here as a member of `Pack`. `Pack` itself accepts the outer array, and
    // the complaint is about the array in the manifest's place.
    expect_from_value<Pack>({
        {R"([[1,["s","aa",3],{}]])", "invalid type: sequence, expected struct Manifest"},
        {R"({"manifest":{"schema":1}})", "missing field `set`"},
        {R"({"manifest":{"set":"s","live":"l"}})", R"(invalid type: string "l", expected struct Live)"},
    });
    // The opening `{"x":` takes 5 columns, so column 132 is the 127th bracket. With the object
    // around it that is level 128, where reading stops.
    EXPECT_EQ(failure_of(json::from_text<Manifest>(R"({"x":)" + std::string(200, '['))),
              "recursion limit exceeded at line 1 column 132");
}

TEST(EngineAnswers, HaveTheirKeysAndDefaults) {
    expect_from_value<Fingerprint>({{R"({"status":"ok","set_fp":"f"})", R"({"set_fp":"f"})"}});
    // An empty object for a missing pack gives a null name, but an empty array is refused, since
    // the array form needs its one element.
    expect_from_value<MachineCheck>({
        {"[]", R"({"factory_missing":[],"plugins_missing":[]})"},
        {R"([[{},["Keys"]],[["n","vst3","r"]]])", R"({"factory_missing":[{"pack":null},{"pack":"Keys"}],)"
                                                  R"("plugins_missing":[{"name":"n","format":"vst3","reason":"r"}]})"},
        {"[[[]]]", "invalid length 0, expected struct PackMissing with 1 element"},
    });
    expect_from_value<Losses>({{"{}", "missing field `lost`"}});
    expect_from_value<Carried>({
        {R"({"lost":[["t","d","f","w"]]})",
         R"({"carried":[],"lost":[{"track":"t","device":"d","format":"f","what":"w"}],"stale":[],"tracks":[]})"},
    });
    // The whole numbers 2 and -1 become 2.0 and -1.0, because positions and lengths are
    // floating-point values.
    expect_from_value<Frozen>({
        {R"([[["f.wav",2,-1,0.5,true]]])",
         R"({"clips":[{"file":"f.wav","at":2.0,"len":-1.0,"from":0.5,"warped":true}]})"},
    });
}

Result<Merge> merge_from(std::string_view text) {
    // A text that does not parse is a mistake in the test and goes through `must`. Only the
    // failure to read the parsed value is returned.
    return json::from_value<Merge>(must(json::parse(text)));
}

// The status may stand anywhere in an object but has to come first in an array. The version
// mismatch gives `theirs` before `mine` as an object, while the array's order is fixed: mine, then
// theirs.
TEST(MergeOutcome, IsChosenByItsStatus) {
    const std::initializer_list<std::pair<std::string_view, Merge>> cases{
        {R"({"lines":["a"],"status":"merged","id":1})", Merged{{"a"}}},
        {R"({"status":"merged"})", Merged{}},
        {R"({"status":"needs_choice","conflicts":[null,1.0]})", NeedsChoice{{nullptr, 1.0}}},
        {R"({"status":"version_mismatch","theirs":"12","mine":"11"})", VersionMismatch{.mine = "11", .theirs = "12"}},
        {R"(["version_mismatch","11","12"])", VersionMismatch{.mine = "11", .theirs = "12"}},
        {R"({"status":"failed_check","problems":["p"]})", FailedCheck{{"p"}}},
        {R"(["failed_check"])", FailedCheck{}},
        {R"({"status":"error","message":"m"})", Error{"m"}},
    };
    for (const auto& [text, outcome] : cases) EXPECT_TRUE(must(merge_from(text)) == outcome) << text;
}

TEST(MergeOutcome, SaysWhatIsWrongWithAnAnswer) {
    // Lengths are counted after the status: `["merged",[],1]` has length 2, not 3. In the last
    // case the wrong type of the first member is reported before the surplus element. `conflicts`
    // is required, unlike the lines of a merge or the problems of a failed check.
    const std::initializer_list<test::Reading> cases{
        {"true", "invalid type: boolean `true`, expected internally tagged enum Merge"},
        {R"({"lines":[]})", "missing field `status`"},
        {"[]", "missing field `status`"},
        {R"({"status":0})", "invalid type: integer `0`, expected variant identifier"},
        {R"({"status":"Merged"})",
         "unknown variant `Merged`, expected one of `merged`, `needs_choice`, "
         "`version_mismatch`, `failed_check`, `error`"},
        {R"({"status":"needs_choice"})", "missing field `conflicts`"},
        {R"(["error"])", "invalid length 0, expected struct variant Merge::Error with 1 element"},
        {R"(["version_mismatch","a"])",
         "invalid length 1, expected struct variant Merge::VersionMismatch with 2 elements"},
        {R"(["version_mismatch","a","b","c"])", "invalid length 3, expected 2 elements in sequence"},
        {R"(["merged",[],1])", "invalid length 2, expected 1 element in sequence"},
        {R"(["merged",null,1])", "invalid type: null, expected a sequence"},
    };
    for (const auto& [text, failure] : cases) EXPECT_EQ(failure_of(merge_from(text)), failure) << text;
}

}  // namespace
}  // namespace tessolar::engine

/*
 * Checks how JSON becomes the service's answer types, with no server involved. The project status
 * has its own conversion from a parsed value, which puts defaults in place of a role or name it
 * cannot use. The other answers are checked as text: an input is read into the type and then
 * compared either with its written object form or with the exact error message.
 */
#include "service/answers.h"

#include "json/support/readings.h"

namespace tessolar::service {
namespace {

using test::expect_from_text;
using test::failure_of;
using test::must;

// Parsing goes through must and the conversion does not, so a failure that a test reads from this
// result comes from the conversion.
Result<ProjectStatus> status_from(std::string_view text) {
    return project_status_from_value(must(json::parse(text)));
}

TEST(ProjectStatusAnswer, GivesTheLeastRightsWhenItNamesNoRole) {
    // None of these gives a usable role or name: null and the array have no members, and the
    // object holds a number and a boolean there. They must end in the weakest status, not in an
    // error.
    for (const auto* text : {"null", "[]", R"({"role":1,"name":false,"head":null})"}) {
        const auto status = must(status_from(text));
        EXPECT_EQ(status.role, "listener") << text;
        EXPECT_EQ(status.name, "Project") << text;
        EXPECT_FALSE(status.head) << text;
    }
}

TEST(ProjectStatusAnswer, HoldsItsHeadAndTheWholeAnswer) {
    const auto status = must(status_from(
        R"({"role":"owner","name":"","reviewFlow":true,"head":{"id":"v","number":3,"author":{"id":"p","name":"Ann"}}})"));

    EXPECT_EQ(status.role, "owner");
    // An empty name is still a string and is kept; the fallback is for a missing name or one of
    // another type.
    EXPECT_EQ(status.name, "");
    EXPECT_TRUE(status.head == (Head{.id = "v", .number = 3, .author = {.id = "p", .name = "Ann"}}));
    EXPECT_EQ(status.value["reviewFlow"], true);
    // A head is not replaced by a default as a role is: null means no head, but a value of the
    // wrong type fails the whole status.
    EXPECT_EQ(failure_of(status_from(R"({"head":"v"})")), R"(invalid type: string "v", expected struct Head)");
}

// Given in their array form and written as objects, the answers show both the order and the keys of their fields.

TEST(ServiceAnswers, AboutVersionsAndReviewsHaveTheirKeysAndDefaults) {
    // The outer array is the VersionBody and the inner one its version, so 3 becomes number and
    // null becomes manifest, while createdAt may be left off the end. A manifest may be null but
    // not missing.
    expect_from_text<VersionBody>({
        {"[[3,null]]", R"({"version":{"number":3,"manifest":null,"createdAt":null}})"},
        {R"({"version":{}})", "missing field `manifest` at line 1 column 13"},
    });
    expect_from_text<MergeBase>({{"{}", R"({"versionId":null})"}});
    // The two forms differ here: an object may leave out number, which becomes null, but an array
    // must hold both elements.
    expect_from_text<Created>({
        {R"({"id":"v"})", R"({"id":"v","number":null})"},
        {R"(["v"])", "invalid length 1, expected struct Created with 2 elements at line 1 column 5"},
    });
    expect_from_text<Reviews>({
        {R"([[["r",["p","Ann",40],["d"],null]]])",
         R"({"reviews":[{"id":"r","author":{"id":"p","name":"Ann","avatarHue":40},"draft":{"id":"d"},"note":null}]})"},
    });
    expect_from_text<RelayPass>({
        {R"(["u","r","s","p","o","n"])", R"({"url":"u","room":"r","pass":"s","peer":"p","role":"o","name":"n"})"},
    });
    expect_from_text<ErrorBody>({{"{}", R"({"error":null,"message":null,"details":null})"}});
}

TEST(ServiceAnswers, AboutStorageHaveTheirKeysAndDefaults) {
    expect_from_text<CheckBlobs>({{R"([[["aa","u"]]])", R"({"missing":[{"sha256":"aa","uploadUrl":"u"}]})"}});
    expect_from_text<Links>({{R"([[["aa","u"]]])", R"({"files":[{"sha256":"aa","url":"u"}]})"}});
    // The one-element array for live leaves minor at null and release at an empty string, yet live
    // itself may not be left out.
    expect_from_text<Download>({
        {R"([["s","aa",1,"u"],[["p","bb",0,"v"]],["c"]])",
         R"({"set":{"name":"s","sha256":"aa","size":1,"url":"u"},"files":[{"path":"p","sha256":"bb","size":0,"url":"v"}],)"
         R"("live":{"creator":"c","minor":null,"release":""}})"},
        {R"([["s","aa",1,"u"]])", "invalid length 2, expected struct Download with 3 elements at line 1 column 18"},
    });
}

}  // namespace
}  // namespace tessolar::service

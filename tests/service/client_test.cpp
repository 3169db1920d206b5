/*
 * Drives the client's operations against a sandbox server whose recorded requests and stored
 * projects the tests can read and whose answers they can replace with faults. The fixture adds a
 * device and a project to the server, signs the user in as that device and builds a client from
 * that sign-in. The tests then look at what the server received, what an answer became, or which
 * code and sentence a failure turned into. A test that needs other connection settings changes the
 * access first and then builds a client of its own.
 */
#include "service/client.h"

#include <gmock/gmock.h>

#include "base/encoding.h"
#include "base/sha256.h"
#include "base/support/results.h"
#include "json/writer.h"
#include "os/file.h"
#include "os/support/temp_folder.h"
#include "sandbox/service/service.h"
#include "service/operations.h"
#include "settings/support/user_settings.h"

namespace tessolar::test {
namespace {

using namespace service;
namespace fault = sandbox::fault;
using testing::ElementsAre;

constexpr auto bad_answer_text = "Tessolar's server sent an answer this app does not understand.";
constexpr auto offline_text = "Cannot reach Tessolar. Check your connection and try again.";

// Members are built from top to bottom, and each step uses earlier ones: the project needs ada's
// email, the sign-in needs the folder and ada's token, the access needs the server's origin and
// the user's account, and the client needs the access. Reordering them would read members that do
// not exist yet.
struct ServiceClient : testing::Test {
    sandbox::Service server;
    sandbox::Device ada = server.add_device("ada@example.test", "Ada");
    std::string project = server.add_project(ada.account.email, "Song");
    TempFolder folder;
    SignedIn user{folder.path(), ada.account.email, ada.token};
    Access access{{.web_app_origin = server.origin()}, user.account};
    ApiClient client = must(api_client(access));
};

TEST_F(ServiceClient, IsBuiltFromTheSignInOfTheMoment) {
    user.credentials.reads_fail = true;
    // A credential store that cannot be read passes on its own message. It must not look like a
    // missing sign-in, which has the sentence checked further down.
    EXPECT_EQ(failure_of(api_client(access)), MemoryCredentialStore::failure);

    user.credentials.reads_fail = false;
    must(user.account.remove_sign_in());
    EXPECT_EQ(failure_of(api_client(access)), "Sign in first.");
    // Both attempts failed before anything was sent. The fixture's client still works after the
    // sign-in is removed, because it was built while the sign-in was there.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(must(get_status(client, project)).role, "owner");
}

TEST_F(ServiceClient, SendsItsSignInAndCompactSortedBodies) {
    // 5 << 30 is 5368709120, more than 32 bits can hold, so the body below shows that a large size
    // arrives as a whole number. The 5 has to be 64 bits wide before the shift, or the shift would
    // overflow an int.
    const std::vector<Blob> blobs{{.sha256 = sha256_hex("take"), .size = std::uint64_t{5} << 30}};
    must(api_post_check_blobs(client, project, blobs));

    const auto request = server.requests().at(0);
    EXPECT_EQ(request.target, "/api/collab/projects/" + project + "/blobs/check");
    EXPECT_EQ(request.headers.at("authorization"), "Basic " + to_base64("ada@example.test:" + ada.token));
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    EXPECT_EQ(request.headers.at("user-agent"), "Tessolar desktop");
    // The comparison is exact, so a space after a colon or size written before sha256 would fail
    // it.
    EXPECT_EQ(request.body, R"({"files":[{"sha256":")" + blobs[0].sha256 + R"(","size":5368709120}]})");
}

TEST_F(ServiceClient, EveryRequestReachesItsRoute) {
    // The path has a letter outside ASCII, so the download further down also shows that such a
    // name comes back unchanged.
    const auto first = server.add_version(project, {.set_bytes = "one", .files = {{"Samples/é.wav", "kick"}}});
    const auto draft = server.add_version(project, {.kind = "draft", .set_bytes = "two"});

    const auto status = must(get_status(client, project));
    EXPECT_EQ(status.name, "Song");
    // The draft was added later, yet the head stays at the first version.
    EXPECT_EQ(status.head.value().id, first.id);
    EXPECT_EQ(must(get_version(client, project, first.id)).number, 1);
    EXPECT_EQ(must(get_version_download(client, project, first.id)).files.at(0).path, "Samples/é.wav");
    EXPECT_EQ(must(api_get_merge_base(client, project, draft.id, first.id)).version_id, first.id);

    const auto review = must(api_post_review(client, project, draft.id, "Listen"));
    const auto open = must(api_get_reviews(client, project)).reviews.at(0);
    EXPECT_EQ(open.id, review.id);
    EXPECT_EQ(open.note, "Listen");

    const std::vector<Blob> kick{{.sha256 = sha256_hex("kick"), .size = 4}};
    EXPECT_EQ(must(api_post_links(client, project, kick)).files.at(0).url, server.content_url(project, kick[0].sha256));
    EXPECT_EQ(must(api_post_relay_pass(client, project)).name, "Ada");

    const auto other = must(api_post_project(client, "Other"));
    EXPECT_EQ(server.project(other.id).name, "Other");
    must(api_delete_project(client, other.id));
    // The fixture's own project is the one that remains, so the delete removed the new project and
    // nothing else.
    EXPECT_EQ(server.projects().size(), 1U);
}

TEST_F(ServiceClient, HandsOnADownloadsFilesOneByOneAndStopsWhereTheyAreRefused) {
    const auto version =
        server.add_version(project, {.set_bytes = "set", .files = {{"a.wav", "a"}, {"b.wav", "b"}, {"c.wav", "c"}}});
    std::vector<std::string> seen;
    // The callback gets the files in the order of the version, and the outline that comes back
    // still describes the set.
    const auto outline = must(get_version_download(client, project, version.id, [&](const DownloadFile& file) {
        seen.push_back(file.path);
        return Result<>{};
    }));
    EXPECT_THAT(seen, ElementsAre("a.wav", "b.wav", "c.wav"));
    EXPECT_EQ(outline.set.sha256, sha256_hex("set"));

    seen.clear();
    // A failure from the callback ends the download and becomes the failure of the whole call,
    // with its sentence unchanged. c.wav comes after the refused b.wav, so it must never reach the
    // callback.
    const auto refused = get_version_download(client, project, version.id, [&](const DownloadFile& file) -> Result<> {
        seen.push_back(file.path);
        if (file.path == "b.wav") return fail("b.wav leads out of the folder.");
        return {};
    });
    EXPECT_EQ(failure_of(refused), "b.wav leads out of the folder.");
    EXPECT_THAT(seen, ElementsAre("a.wav", "b.wav"));
}

TEST_F(ServiceClient, NoIdentifierCanChangeWhereARequestGoes) {
    // Put into a URL as they are, these would change its meaning: a slash starts a new path
    // segment, a question mark starts the query, an ampersand adds a parameter, a hash cuts off
    // the rest, and %2e%2e decodes to two dots. The empty id would leave a gap in the path.
    for (const std::string_view id : {"../../other", "a/b", "a?b=c", "a&b=c", "a#", "%2e%2e", "a b", ""}) {
        SCOPED_TRACE(id);
        // The merge base takes two ids, so the bad one is tried in both places beside a valid one.
        // Checking just the first would let the second through unnoticed.
        for (const auto& error :
             {failure_of(api_get_status(client, id)), failure_of(api_delete_project(client, id)),
              failure_of(api_get_version(client, project, id)), failure_of(api_post_download(client, project, id)),
              failure_of(api_get_merge_base(client, project, id, "b")),
              failure_of(api_get_merge_base(client, project, "a", id))}) {
            EXPECT_EQ(error.message, "That id is not valid.");
        }
    }
    // The ids are refused before a request is made, not by the server's answer.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ServiceClient, TurnsEveryFailureIntoACodeAndASentence) {
    // The sentence for a status that has none of its own; 401 and 403 do have their own below.
    const auto status_text = [](int status) {
        return formatted("Tessolar's server answered with an error ({}). Try again.", status);
    };
    // The message alone has 10 << 20, that is 10485760, characters. The body is well-formed JSON
    // with the code x, so the http_error expected for it below shows that an error body of this
    // length is not used.
    const auto oversized = R"({"error":"x","message":")" + std::string(10 << 20, 'x') + R"("})";
    // The status is the HTTP status of the answer. It is kept even where the code is a general one
    // such as http_error.
    struct Case {
        sandbox::Fault fault;
        std::string code;
        std::string message;
        int status;
    };
    // An error body counts if it is one whole JSON object with an error code. A message without a
    // code, or text after the object, falls back to http_error and a sentence chosen by the
    // status. A code without a message, such as odd, keeps the code and gets a general sentence. A
    // success status whose body does not fit is bad_answer, but 204, which carries no body, is
    // http_error for this call.
    const std::vector<Case> cases{
        {fault::answer(401, "<html>"), "http_error", "Sign in to Tessolar on this computer again.", 401},
        {fault::answer(403), "http_error", "Tessolar's server refused this. Try again later.", 403},
        {fault::answer(502, "Bad gateway"), "http_error", status_text(502), 502},
        {fault::answer(400, R"({"message":"Not shown."})"), "http_error", status_text(400), 400},
        {fault::answer(400, R"({"error":"x"} and more)"), "http_error", status_text(400), 400},
        {fault::answer(500, oversized), "http_error", status_text(500), 500},
        {fault::answer(422, R"({"error":"odd"})"), "odd", "Something went wrong. Try again.", 422},
        {fault::refuse(409, "behind", "Main has moved."), "behind", "Main has moved.", 409},
        {fault::answer(204), "http_error", status_text(204), 204},
        {fault::answer(200, "{}"), "bad_answer", bad_answer_text, 200},
        {fault::answer(201, R"({"id":"a"} {})"), "bad_answer", bad_answer_text, 201},
    };
    for (const auto& [go_wrong, code, message, status] : cases) {
        server.inject("*", go_wrong);
        const auto error = failure_of(api_post_project(client, "Other"));
        EXPECT_EQ(std::tie(error.error, error.message, error.status), std::tie(code, message, status));
    }
}

TEST_F(ServiceClient, TellsNoAnswerFromHalfAnAnswer) {
    // The limit is shortened before a new client is built from the access, so a silent server
    // costs the test about 100 milliseconds for each wait.
    access.http.stall_timeout = std::chrono::milliseconds(100);
    auto impatient = must(api_client(access));
    // In both cases nothing of an answer arrives, so the failure is about the connection and not
    // about the answer.
    for (const auto& silence : {fault::drop(), fault::hang()}) {
        server.inject("*", silence);
        const auto error = failure_of(api_get_status(impatient, project));
        EXPECT_EQ(error.error, "offline");
        EXPECT_EQ(error.message, offline_text);
        // No status was received, and 0 cannot be mistaken for an HTTP status.
        EXPECT_EQ(error.status, 0);
        // Ends this fault before the next one is injected, so that each round meets its own.
        server.clear_faults();
    }

    // An answer is read while it arrives, yet one that breaks off is no answer, even where the part that came looks
    // whole.
    const auto whole_then_broken = [](sandbox::Delivery delivery) -> sandbox::Fault {
        // Neither the request nor the handler is used, so the answer claims a new project that the
        // server never made.
        return [delivery](sandbox::Request&, const sandbox::Handler&) {
            // JSON allows spaces after a value, so the object is already complete when the 64
            // spaces begin. The way the delivery ends is then the one thing that can make this a
            // failure.
            auto answer = sandbox::text_response(R"({"id":"a"})" + std::string(64, ' '), "application/json", 201);
            answer.delivery = delivery;
            return answer;
        };
    };
    // Part of an answer did arrive in these cases, so the code is bad_answer and not offline, even
    // when the connection stalls just as it does for a hang.
    for (const auto& cut_off : {fault::break_off(), fault::stall(), whole_then_broken(sandbox::Delivery::broken_off),
                                whole_then_broken(sandbox::Delivery::stalled)}) {
        server.inject("*", cut_off);
        const auto error = failure_of(api_post_project(impatient, "Other"));
        EXPECT_EQ(std::tie(error.error, error.message), std::tie("bad_answer", bad_answer_text));
        server.clear_faults();
    }
}

TEST_F(ServiceClient, HandsOnAVersionsManifestAsTheServiceSentItAndRefusesAMemberThatComesTwice) {
    const auto version =
        server.add_version(project, {.set_bytes = "set", .files = {{"a.wav", "a"}, {"b.wav", "b"}, {"c.wav", "c"}}});
    // Every call starts with a new writer, so text from an attempt that failed halfway cannot end
    // up in the next one. The text is taken out only after success; otherwise the error is handed
    // on.
    const auto manifest = [&] {
        json::Writer writer(json::Writer::Layout::compact);
        const auto passed = api_get_version_manifest(client, project, version.id, writer);
        return passed ? ApiResult<std::string>(std::move(writer).text()) : std::unexpected(passed.error());
    };
    const auto sent = must(api_get_version(client, project, version.id)).version.manifest;
    EXPECT_EQ(sent["files"].elements().size(), 3U);
    // Both sides are compared as parsed values, so the spacing of the text does not matter.
    EXPECT_EQ(must(json::parse(must(manifest()))), sent);

    // The second text has another member between the two that share a name, so comparing a name
    // with the one just before it would not be enough.
    for (const auto* repeated : {R"({"files":[],"files":[]})", R"({"set":1,"files":[],"set":2})"}) {
        // Doubled braces are literal ones for the formatter, and the single pair takes the
        // repeated text. The first body is {"version":{"manifest":{"files":[],"files":[]}}}.
        server.inject("*", fault::answer(200, formatted(R"({{"version":{{"manifest":{}}}}})", repeated)));
        EXPECT_EQ(failure_of(manifest()).error, "bad_answer") << repeated;
        server.clear_faults();
    }
}

TEST_F(ServiceClient, PassesOnTheFilesThatARefusalNames) {
    // One open file serves all three refusals, and the size of 2 given below is the length of its
    // text.
    auto body = must(os::FileReader::open(put_file(folder / "version.json", "{}")));
    const auto refusal = [&](std::string_view details) {
        server.inject("*", fault::refuse(409, "files_removed", "No.", details));
        return failure_of(api_post_version(client, project, {.file = &body, .size = 2, .approve = {}}));
    };
    // The 7 is skipped and the two names keep their order, so one odd element does not cost the
    // rest of the list.
    EXPECT_THAT(error_paths(refusal(R"({"paths":["b.wav",7,"a.wav"]})")), ElementsAre("b.wav", "a.wav"));
    // A single string is not a list of paths. It gives no paths instead of an error, so the
    // refusal itself still gets through.
    EXPECT_TRUE(error_paths(refusal(R"({"paths":"a.wav"})")).empty());
    // Details sent as JSON null count as no details at all.
    EXPECT_EQ(refusal("null").details, std::nullopt);
}

TEST_F(ServiceClient, OnlyTheStatusAndACommitMayComeWithoutAnAnswer) {
    // The fault has to last for two requests: the status and the commit below each use up one.
    server.inject("*", fault::answer(204), sandbox::times(2));
    // The user owns this project, so listener shows that an empty answer falls back to the weakest
    // role.
    EXPECT_EQ(must(get_status(client, project)).role, "listener");
    EXPECT_TRUE(api_post_commit_blobs(client, project, {}));

    // A null with spaces around it counts as no answer for a commit, while the empty object
    // further down does not.
    server.inject("*", fault::answer(200, " null "));
    EXPECT_TRUE(api_post_commit_blobs(client, project, {}));
    server.inject("*", fault::answer(200, "{}"));
    EXPECT_EQ(failure_of(api_post_commit_blobs(client, project, {})).error, "bad_answer");
    // The head must be an object. The user sees the general sentence here, not the conversion's
    // own message about types.
    server.inject("*", fault::answer(200, R"({"head":"v1"})"));
    EXPECT_EQ(failure_of(get_status(client, project)), bad_answer_text);
}

}  // namespace
}  // namespace tessolar::test

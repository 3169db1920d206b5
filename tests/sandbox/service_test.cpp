/*
 * Talks to the sandbox service over real HTTP and compares the answers with the state that the
 * service object shows directly. The fixture prepares a project with two members and one version;
 * tests then either send requests as one of the devices or change the service by calling its
 * methods. Content takes a longer way: it is announced, put into storage, and committed before it
 * can be downloaded. Faults are tied to a method and path, and act on the requests that match.
 */
#include "sandbox/service/service.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <future>
#include <list>
#include <nlohmann/json.hpp>

#include "sandbox/common/crypto.h"

namespace tessolar::sandbox {
namespace {

using Json = nlohmann::json;
using testing::ElementsAre;

struct Answer {
    int status = 0;  ///< 0 when none arrived whole.
    std::string body;

    [[nodiscard]] Json json() const { return Json::parse(body); }
    // Empty for each status below 400, which includes 0, so a request without an answer looks here
    // like a success; check the status where that matters. An error must have a JSON body with an
    // "error" string, or this throws.
    [[nodiscard]] std::string code() const { return status < 400 ? "" : json().at("error").get<std::string>(); }
};

// The result is empty when the connection failed or broke off, even if part of the body had
// arrived.
Answer to_answer(const httplib::Result& result) {
    return result ? Answer{result->status, result->body} : Answer{};
}

Json content_entry(const std::string& bytes) {
    return {{"sha256", sha256_hex(bytes)}, {"size", bytes.size()}};
}

class StandInService : public testing::Test {
protected:
    // Runs after the members below are initialized, so the project and ben's account exist by now.
    StandInService() { service.add_member(project, ben.account.email); }

    // Opens a new client for each request, so no connection or credentials carry over between
    // devices. Every method other than "GET" is sent as a POST.
    Answer send(const Device& who, const std::string& method, const std::string& path, const Json& body = {}) {
        httplib::Client client(service.origin());
        client.set_basic_auth(who.account.email, who.token);
        return to_answer(method == "GET" ? client.Get(path) : client.Post(path, body.dump(), "application/json"));
    }
    Answer get(const Device& who, const std::string& suffix) { return send(who, "GET", api + suffix); }
    Answer post(const Device& who, const std::string& suffix, const Json& body) {
        return send(who, "POST", api + suffix, body);
    }
    Answer download(const std::string& bytes) { return to_answer(storage.Get(address_of(bytes))); }
    // What is announced and what is sent are separate, so a test can send bytes that do not match
    // the announced hash.
    Answer upload(const std::string& announced, const std::string& bytes) {
        post(ada, "/blobs/check", {{"files", {content_entry(announced)}}});
        return to_answer(storage.Put(address_of(announced), bytes, "application/octet-stream"));
    }
    // The service gives a full URL, while the storage client already knows the origin and needs
    // only the rest.
    [[nodiscard]] std::string address_of(const std::string& bytes) const {
        return service.content_url(project, sha256_hex(bytes)).substr(service.origin().size());
    }

    /// The body of a request for a version like `model`, with `changes` laid over it.
    static Json like(const Version& model, const Json& changes) {
        Json body = {{"kind", "main"},
                     {"parentId", model.id},
                     {"manifest", Json::parse(model.manifest_json)},
                     {"set", {{"name", model.set.path}, {"sha256", model.set.sha256}, {"size", model.set.size}}}};
        // A merge patch treats null as removal: {"parentId": null} leaves the field out instead of
        // sending null. Objects are merged field by field, so a patched set keeps its name, while
        // arrays are replaced as a whole.
        body.merge_patch(changes);
        return body;
    }

    // Must stay the first member, because the ones after it are made from it, each using those
    // above. The fixed time makes the dates in answers predictable.
    Service service{{.now = [] { return std::chrono::sys_days(std::chrono::February / 29 / 2024); }}};
    Device ada = service.add_device("ada@example.test", "Ada");
    Device ben = service.add_device("ben@example.test", "Ben");
    std::string project = service.add_project(ada.account.email, "Song");
    std::string api = "/api/collab/projects/" + project;
    // Its contents are already in storage, so tests can download "boom" without uploading it
    // first.
    Version first = service.add_version(project, {.set_bytes = "one", .files = {{"kick.wav", "boom"}}});
    httplib::Client storage{service.origin()};
};

TEST_F(StandInService, OnlyMembersWithTheirOwnTokenGetIn) {
    const auto status = get(ben, "/status").json();
    EXPECT_EQ(status["role"], "member");
    EXPECT_EQ(status["head"]["number"], 1);
    EXPECT_EQ(status["head"]["createdAt"], "2024-02-29T00:00:00.000Z");

    // Pairs ada's account with ben's token, which fails as a login. The next request has a valid
    // login but no membership, and gets 404 instead of 401.
    EXPECT_EQ(get({ada.account, ben.id, ben.token}, "/status").status, 401);
    EXPECT_EQ(get(service.add_device("eve@example.test"), "/status").status, 404);
    // Adding an existing member again changes the role. A listener can still log in but may not
    // even send a draft.
    service.add_member(project, ben.account.email, Role::listener);
    EXPECT_EQ(post(ben, "/versions", like(first, {{"kind", "draft"}})).code(), "read_only");
    service.revoke_device(ben.id);
    EXPECT_EQ(get(ben, "/status").status, 401);
}

TEST_F(StandInService, AVersionThatBreaksARuleIsRefusedWithItsCode) {
    // Each case alters one thing in a request that would otherwise be accepted, so the code can
    // come only from that change. The first drops the parent, and the set with unsent content
    // keeps its name but points to bytes that storage lacks.
    const std::vector<std::pair<Json, std::string>> cases = {
        {{{"parentId", nullptr}}, "behind"},
        {{{"secondParentId", "nobody"}}, "not_found"},
        {{{"manifest", {{"files", Json::array()}}}}, "files_removed"},
        {{{"manifest", {{"live", {{"minor", "11.3"}}}}}}, "version_mismatch"},
        {{{"set", content_entry("never sent")}}, "missing_files"},
        {{{"note", std::string(501, 'x')}}, "bad_request"},
        {{{"set", 7}}, "bad_request"},
    };
    for (const auto& [changes, code] : cases) EXPECT_EQ(post(ben, "/versions", like(first, changes)).code(), code);
    // Only the fixture's version is left, so none of the refused requests stored anything.
    EXPECT_EQ(service.project(project).versions.size(), 1U);
}

TEST_F(StandInService, TheReviewFlowLetsAMemberIntoMainOnceForEachReview) {
    service.set_review_flow(project, true);
    EXPECT_EQ(post(ben, "/versions", like(first, Json::object())).code(), "review_required");

    const auto draft = post(ben, "/versions", like(first, {{"kind", "draft"}})).json();
    const auto review = post(ben, "/reviews", {{"draftId", draft["id"]}, {"note", "Listen"}}).json();
    EXPECT_EQ(get(ada, "/reviews?status=open").json()["reviews"][0]["draft"]["id"], draft["id"]);

    const Json accept = {{"reviewId", review["id"]}};
    // The same request was refused above; naming the open review is what lets it in, and doing so
    // closes that review.
    EXPECT_EQ(post(ben, "/versions", like(first, accept)).json()["number"], 2);
    // Built on the new head, so that it is not behind; the used review is the only reason left to
    // refuse it.
    EXPECT_EQ(post(ben, "/versions", like(service.head(project), accept)).code(), "review_closed");
    EXPECT_TRUE(get(ada, "/reviews?status=open").json()["reviews"].empty());
}

TEST_F(StandInService, TheMergeBaseFollowsSecondParents) {
    const auto shared = service.add_version(project, {.kind = "draft"});
    // This version has two parents, the first version and the shared draft, and the draft can be
    // reached only through the second.
    const auto second = post(ada, "/versions", like(first, {{"secondParentId", shared.id}})).json()["id"];
    const auto later = service.add_version(project, {.kind = "draft", .parent_id = shared.id});
    const auto aside = service.add_version(project, {.kind = "draft", .parent_id = first.id});
    // The empty parent makes this draft a root of its own. It has no ancestor in common with the
    // other version, so the answer is null rather than an error.
    const auto orphan = service.add_version(project, {.kind = "draft", .parent_id = ""});

    const auto base_of = [&](const Version& mine) {
        return get(ada, "/merge-base?a=" + mine.id + "&b=" + second.get<std::string>()).json()["versionId"];
    };
    EXPECT_EQ(base_of(later), shared.id);
    EXPECT_EQ(base_of(aside), first.id);
    EXPECT_EQ(base_of(orphan), nullptr);
}

TEST_F(StandInService, StorageServesOnlyWhatArrivedWholeAndWasCommitted) {
    // Each random byte becomes two hex digits, so the content is 800,000 characters long.
    const auto take = random_hex(400'000);
    const Json files = {{"files", {content_entry(take)}}};
    // The size matches the announcement, so only the hash can reveal the wrong bytes.
    EXPECT_EQ(upload(take, random_hex(400'000)).code(), "bad_content");
    service.inject("PUT /storage/*", fault::damage());
    EXPECT_EQ(upload(take, take).code(), "bad_content");
    service.inject("PUT /storage/*", fault::break_off());
    EXPECT_EQ(upload(take, take).status, 0);
    // None of the three failed uploads may leave anything behind that could be committed.
    EXPECT_EQ(post(ada, "/blobs/commit", files).code(), "missing_files");

    EXPECT_EQ(upload(take, take).status, 200);
    // Stored whole but not yet committed, the content cannot be downloaded.
    EXPECT_EQ(download(take).status, 404);
    EXPECT_EQ(post(ada, "/blobs/commit", files).status, 204);
    // Comparing hashes keeps a failure message short, where the bodies would print 800,000
    // characters each.
    EXPECT_EQ(sha256_hex(download(take).body), sha256_hex(take));
    // The range runs past the end and is cut there: the last 10 characters come back.
    EXPECT_EQ(to_answer(storage.Get(address_of(take), {{"Range", "bytes=799990-900000"}})).body, take.substr(799'990));
    EXPECT_TRUE(post(ada, "/blobs/check", files).json()["missing"].empty());
    // The same address works without a login; with ada's credentials added, storage refuses the
    // request.
    EXPECT_EQ(send(ada, "GET", address_of(take)).status, 400);
}

TEST_F(StandInService, OnlyALostAnswerTakesEffect) {
    const auto draft = like(first, {{"kind", "draft"}});
    service.inject("POST */versions", fault::answer(503));
    service.inject("POST */versions", fault::drop());
    service.inject("POST */versions", fault::lose_answer());
    // The faults are used up one a request, in the order they were added. The check before each
    // request shows that the 503 and the dropped request stored nothing. The lost answer also
    // gives status 0, but its draft exists afterwards, so a client cannot tell the two apart.
    for (const int status : {503, 0, 0}) {
        EXPECT_TRUE(service.drafts(project).empty());
        EXPECT_EQ(post(ada, "/versions", draft).status, status);
    }
    EXPECT_EQ(service.drafts(project).size(), 1U);
    // Index 1 is the dropped request: it was still recorded, with its whole body.
    EXPECT_EQ(Json::parse(service.requests("POST */versions").at(1).body), draft);
}

TEST_F(StandInService, FaultsHitTheChosenRequests) {
    const auto statuses = [&](When when, int count) {
        // Removes what the previous pattern left, so that each one counts its requests from the
        // start.
        service.clear_faults();
        service.inject("GET /storage/*", fault::answer(500), when);
        std::vector<int> seen;
        while (std::ssize(seen) < count) seen.push_back(download("boom").status);
        return seen;
    };
    EXPECT_THAT(statuses(times(2), 3), ElementsAre(500, 500, 200));
    EXPECT_THAT(statuses(nth(2), 3), ElementsAre(200, 500, 200));
    const auto rolled = statuses(by_chance(0.5, 7), 20);
    EXPECT_THAT(rolled, testing::IsSupersetOf({200, 500}));
    // The same seed, 7, must give the same sequence again, so a run with random faults can be
    // repeated.
    EXPECT_EQ(statuses(by_chance(0.5, 7), 20), rolled);

    service.clear_faults();
    service.inject("GET /storage/*", fault::break_off());
    service.inject("GET /storage/*", fault::damage());
    EXPECT_EQ(download("boom").status, 0);
    // Damage keeps the length, so a check of the size alone would not notice it.
    EXPECT_THAT(download("boom").body, testing::AllOf(testing::SizeIs(4), testing::Ne("boom")));
}

TEST_F(StandInService, AStalledAnswerSendsItsFirstHalf) {
    service.inject("GET /storage/*", fault::stall());
    std::string received;
    storage.Get(address_of("boom"), [&](const char* bytes, std::size_t size) {
        received.append(bytes, size);
        // Returning false ends the download after the first piece; otherwise the client would go
        // on waiting for the half that does not come.
        return false;
    });
    EXPECT_EQ(received, "bo");
}

TEST_F(StandInService, AnActionBeforeARequestMayChangeTheService) {
    // The action runs on the service's thread, which may end after the test's members.
    service.inject("POST */versions",
                   fault::before([this, id = project] { service.add_version(id, {.set_bytes = "two"}); }));
    // The request names the first version as its parent, which was the head when it was sent. The
    // action adds another version before the request is handled, so it is behind.
    EXPECT_EQ(post(ada, "/versions", like(first, Json::object())).code(), "behind");
}

TEST_F(StandInService, WhileUnreachableOnlyTheWayBackIsServed) {
    EXPECT_EQ(send(ada, "POST", "/sandbox/reachable", {{"reachable", false}}).status, 204);
    EXPECT_EQ(get(ada, "/status").status, 0);
    // This route has to answer while the others are cut off, or the service could not be made
    // reachable again over HTTP.
    EXPECT_EQ(send(ada, "POST", "/sandbox/reachable", {{"reachable", true}}).status, 204);
    EXPECT_EQ(get(ada, "/status").status, 200);
}

TEST_F(StandInService, ARoomKeepsTheFirstPeersVersionUntilItIsEmpty) {
    // Gets a new pass through the project API as the given device, then uses it as a bearer token,
    // because the relay takes no account login.
    const auto tell_relay = [&](const Device& who, const std::string& action, const std::string& version_id) {
        httplib::Client client(service.origin());
        client.set_bearer_token_auth(post(who, "/relay-pass", Json::object()).json()["pass"]);
        const Json body = {{"versionId", version_id}, {"presence", who.account.name}};
        return to_answer(client.Post("/relay/rooms/" + project + action, body.dump(), "application/json"));
    };
    EXPECT_EQ(to_answer(storage.Get("/relay/rooms/" + project + "/info")).status, 403);
    EXPECT_EQ(tell_relay(ada, "/sync", "v1").json()["peers"][0]["presence"], "Ada");
    EXPECT_EQ(tell_relay(ben, "/sync", "v2").code(), "other_version");
    // Ada was the only one in the room, since ben had been turned away. Once she leaves, the room
    // forgets v1 and the next to join sets the version.
    tell_relay(ada, "/leave", "");
    EXPECT_EQ(tell_relay(ben, "/sync", "v2").json()["epoch"]["versionId"], "v2");
    EXPECT_THAT(service.room(project).peer_names, ElementsAre("Ben"));
}

TEST_F(StandInService, AnAddedRouteMayHaveAnyMethod) {
    // A name after a colon takes one part of the path, while one after an asterisk takes all the
    // rest, slashes included.
    service.route("PROPFIND", "/dav/:user/*path", [](const Request& request) {
        return text_response(request.params.at("user") + '|' + request.params.at("path") + '|' + request.body);
    });
    httplib::Request request;
    request.method = "PROPFIND";
    request.path = "/dav/me/My Music/a.wav";
    request.body = "all";
    EXPECT_EQ(to_answer(storage.send(request)).body, "me|My Music/a.wav|all");
}

TEST(StandInServiceLife, IdleAndHangingClientsHoldUpNeitherOthersNorTheEnd) {
    // Held in an optional so that the test can end the service while clients are still connected.
    std::optional<Service> service(std::in_place);
    std::list<httplib::Client> idle;
    while (idle.size() < 40) {
        idle.emplace_back(service->origin()).set_keep_alive(true);
        // Each answer arrives while all earlier clients keep their connections open, so idle ones
        // must not use up what serves the rest.
        ASSERT_EQ(to_answer(idle.back().Get("/nothing")).status, 404);
    }
    service->inject("GET /hang", fault::hang());
    // With a limit this long, the client's own timeout cannot be what ends the hanging request.
    idle.front().set_read_timeout(std::chrono::minutes(30));
    auto hanging = std::async(std::launch::async, [&] { return to_answer(idle.front().Get("/hang")); });
    // The request must have reached the service before the reset, or there would be nothing
    // hanging for the shutdown to cut off.
    ASSERT_TRUE(service->wait_for_requests("GET /hang"));

    service.reset();
    EXPECT_EQ(hanging.get().status, 0);
}

}  // namespace
}  // namespace tessolar::sandbox

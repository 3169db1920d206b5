/*
 * Serves the projects' web interface: versions, reviews, file contents and relay passes.
 * `add_project_routes` wraps most handlers in one step that signs the device in, fetches the
 * project for the role needed and bundles both into a `Call`. The handlers read the body through
 * the `read_` and `_text` helpers, which throw on bad input, and answer with JSON. Contents take
 * several requests: a client asks which are missing, uploads them, commits them and then posts the
 * version that names them. `add_api_routes` adds the routes that go straight to storage and the
 * relay.
 */
#include <algorithm>

#include "sandbox/service/history.h"
#include "sandbox/service/routes.h"
#include "sandbox/service/views.h"

namespace tessolar::sandbox {
namespace {

constexpr std::size_t most_contents_at_once = 500;
// The limits on texts count characters, not bytes.
constexpr std::ptrdiff_t longest_name = 120;
constexpr std::ptrdiff_t longest_note = 500;
constexpr std::ptrdiff_t longest_summary = 2000;

/// One request about one project, by someone who may make it.
struct Call {
    const Service& service;
    Holdings& holdings;
    const Request& request;
    const Json& body;
    const Device& device;
    Project& project;

    // The size has to match as well as the hash. Contents stored under this hash with another size
    // count as missing.
    [[nodiscard]] bool has(const FileInfo& file) const {
        return holdings.storage.size_of(project.id, file.sha256) == file.size;
    }
    [[nodiscard]] std::string url_of(const FileInfo& file) const {
        return service.content_url(project.id, file.sha256);
    }
};

// A missing key and an explicit null both give "". A value of another type than text throws.
std::string optional_text(const Json& body, const char* key) {
    return body.value(key, Json()).is_null() ? std::string() : body.at(key).get<std::string>();
}

std::string limited_text(const Json& body, const char* key, std::ptrdiff_t most_characters) {
    auto text = optional_text(body, key);
    // UTF-8 continuation bytes have the form 10xxxxxx, and all other bytes begin a character. "é"
    // is the bytes C3 A9, of which the first counts, so it is one character.
    const auto begins_character = [](unsigned char byte) { return (byte & 0xC0U) != 0x80U; };
    if (std::ranges::count_if(text, begins_character) > most_characters) {
        throw bad_request(std::string("The ") + key + " is too long.");
    }
    return text;
}

// The path comes from the caller because its key differs: a set has a "name", a manifest's file a
// "path", and an entry of a contents request passes none.
FileInfo read_file_info(const Json& entry, std::string path = {}) {
    FileInfo file{.path = std::move(path), .sha256 = entry.at("sha256"), .size = entry.at("size")};
    // Upper-case digits are refused, so one content has one spelling of its hash wherever hashes
    // are compared as text.
    if (file.sha256.size() != 64 || file.sha256.find_first_not_of("0123456789abcdef") != std::string::npos) {
        throw bad_request("That is not a SHA-256.");
    }
    return file;
}

std::vector<FileInfo> read_contents(const Json& body) {
    std::vector<FileInfo> files;
    for (const auto& entry : body.at("files")) files.push_back(read_file_info(entry));
    if (files.size() > most_contents_at_once) throw bad_request("That is too many files at once.");
    return files;
}

// Parent and review ids that are absent become empty strings. Missing required keys throw through
// `at`.
Version read_version(const Json& body, const Account& author) {
    Version version;
    version.kind = body.at("kind");
    if (version.kind != "main" && version.kind != "draft" && version.kind != "kept") {
        throw bad_request("That is not a kind of version.");
    }
    version.parent_id = optional_text(body, "parentId");
    version.second_parent_id = optional_text(body, "secondParentId");
    version.review_id = optional_text(body, "reviewId");
    // The author is the signed-in account and is never read from the body.
    version.author = author;
    version.note = limited_text(body, "note", longest_note);
    version.summary = limited_text(body, "summary", longest_summary);
    version.set = read_file_info(body.at("set"), body.at("set").at("name"));
    // A manifest without "files" is taken as one with no files.
    for (const auto& entry : body.at("manifest").value("files", Json::array())) {
        version.files.push_back(read_file_info(entry, entry.at("path")));
    }
    // The manifest is kept whole beside the parsed list, so that `get_version` and `post_download`
    // can return parts that are not read here.
    version.manifest_json = body.at("manifest").dump();
    // Without "changes" this stores the text "null", which is still valid JSON.
    version.changes_json = body.value("changes", Json()).dump();
    return version;
}

// Gathers the missing paths before it refuses, so that the client learns of them all from one
// answer.
void check_contents_stored(const Call& call, const Version& version) {
    auto missing = Json::array();
    if (!call.has(version.set)) missing.push_back(version.set.path);
    for (const auto& file : version.files) {
        if (!call.has(file)) missing.push_back(file.path);
    }
    if (!missing.empty()) {
        throw Refusal(409, "missing_files", "Some files have not been uploaded yet.", Json{{"paths", missing}}.dump());
    }
}

Response get_status(const Call& call) {
    return json_response(status_view(call.project, call.device.account));
}

// Appending comes last, so a version that fails to parse or is refused by a check is never added.
Response post_version(const Call& call) {
    auto version = read_version(call.body, call.device.account);
    check_new_version(call.project, version);
    check_contents_stored(call, version);
    return json_response(version_view(append_version(call.project, std::move(version), call.holdings.now())), 201);
}

Response get_version(const Call& call) {
    const auto& version = version_of(call.project, call.request.params.at("version"));
    auto view = version_view(version);
    // Parsed again so that the manifest goes out as JSON and not as a string with JSON inside.
    view["manifest"] = Json::parse(version.manifest_json);
    return json_response({{"version", view}});
}

Response post_download(const Call& call) {
    const auto& version = version_of(call.project, call.request.params.at("version"));
    // The set and the files share one shape, except that the set's path goes under "name".
    const auto view = [&](const char* name_key, const FileInfo& file) {
        return Json{{name_key, file.path}, {"sha256", file.sha256}, {"size", file.size}, {"url", call.url_of(file)}};
    };
    auto files = Json::array();
    for (const auto& file : version.files) files.push_back(view("path", file));
    // A manifest without "live" gives an empty object.
    const auto live = Json::parse(version.manifest_json).value("live", Json::object());
    return json_response({{"set", view("name", version.set)}, {"files", files}, {"live", live}});
}

Response get_merge_base(const Call& call) {
    const auto* base = merge_base(call.project, call.request.query_value("a"), call.request.query_value("b"));
    // `versionId` is null when there is no common base.
    return json_response({{"versionId", base != nullptr ? Json(base->id) : Json()}});
}

Response post_review(const Call& call) {
    const auto note = limited_text(call.body, "note", longest_note);
    const std::string draft_id = call.body.at("draftId");
    return json_response(review_view(open_review(call.project, draft_id, call.device.account, note)), 201);
}

Response get_reviews(const Call& call) {
    const auto status = call.request.query_value("status");
    auto reviews = Json::array();
    for (const auto& review : call.project.reviews) {
        // An empty status selects all reviews.
        if (status.empty() || review.status == status) reviews.push_back(review_view(review));
    }
    return json_response({{"reviews", reviews}});
}

Response post_blob_check(const Call& call) {
    auto missing = Json::array();
    for (const auto& file : read_contents(call.body)) {
        if (call.has(file)) continue;
        // Storage is told of the hash and size before the client gets the address to upload to.
        call.holdings.storage.expect(call.project.id, file);
        missing.push_back({{"sha256", file.sha256}, {"uploadUrl", call.url_of(file)}});
    }
    return json_response({{"missing", missing}});
}

Response post_blob_commit(const Call& call) {
    for (const auto& file : read_contents(call.body)) {
        // Stops at the first content that fails. Those listed before it have already been
        // committed by then.
        if (!call.holdings.storage.commit(call.project.id, file)) {
            throw Refusal(409, "missing_files", "A file did not reach storage.");
        }
    }
    return empty_response();
}

Response post_blob_links(const Call& call) {
    auto links = Json::array();
    for (const auto& file : read_contents(call.body)) {
        // Contents that are not stored are left out without an error, so the client has to match
        // the answer by hash and not by position.
        if (call.has(file)) links.push_back({{"sha256", file.sha256}, {"url", call.url_of(file)}});
    }
    return json_response({{"files", links}});
}

Response post_relay_pass(const Call& call) {
    // This is the person's own role in the project, which may be higher than the listener role
    // that the route asks for.
    const auto role = call.project.members.at(call.device.account.email);
    return json_response({{"url", call.service.origin() + "/relay"},
                          {"room", call.project.id},
                          {"pass", call.holdings.relay.issue_pass(call.project.id, call.device, role)},
                          {"peer", call.device.id},
                          {"role", role_name(role)},
                          {"name", call.device.account.name}});
}

// The handlers keep references to `service` and `holdings`, so both must outlive the routes.
void add_project_routes(Service& service, Holdings& holdings) {
    const std::string projects = "/api/collab/projects";
    // Creating a project cannot go through `add` below, as there is no project to fetch yet.
    service.route("POST", projects, with_json([&](const Request& request, const Json& body) {
                      const auto owner = service.signed_in(request).account;
                      const auto name = limited_text(body, "name", longest_name);
                      if (name.empty()) throw bad_request("A project needs a name.");
                      return json_response({{"id", holdings.projects.add(owner, name)}}, 201);
                  }));
    service.route("DELETE", projects + "/:project", [&](const Request& request) {
        holdings.projects.remove(service.signed_in(request).account, request.params.at("project"));
        return empty_response();
    });

    const auto add = [&](const char* method, const char* suffix, Role needed, Response (*handle)(const Call&)) {
        // `needed` and `handle` are captured by value because they are parameters of `add`, which
        // has returned long before a request arrives.
        const auto serve = [&service, &holdings, needed, handle](const Request& request, const Json& body) {
            const auto device = service.signed_in(request);
            // This local stays until the handler has returned, which keeps the `Project&` in the
            // `Call` valid.
            const auto project = holdings.projects.hold(request.params.at("project"), device.account, needed);
            return handle({service, holdings, request, body, device, *project});
        };
        service.route(method, projects + "/:project" + suffix, with_json(serve));
    };
    // The method does not tell the role: downloads, blob links and relay passes are POST requests
    // open to listeners, while posting versions, reviews or contents takes a member.
    add("GET", "/status", Role::listener, get_status);
    add("POST", "/versions", Role::member, post_version);
    add("GET", "/versions/:version", Role::listener, get_version);
    add("POST", "/versions/:version/download", Role::listener, post_download);
    add("GET", "/merge-base", Role::listener, get_merge_base);
    add("POST", "/reviews", Role::member, post_review);
    add("GET", "/reviews", Role::listener, get_reviews);
    add("POST", "/blobs/check", Role::member, post_blob_check);
    add("POST", "/blobs/commit", Role::member, post_blob_commit);
    add("POST", "/blobs/links", Role::listener, post_blob_links);
    add("POST", "/relay-pass", Role::listener, post_relay_pass);
}

}  // namespace

void add_api_routes(Service& service, Holdings& holdings) {
    add_project_routes(service, holdings);

    // With placeholders in place of real values, the address becomes the route's pattern, so the
    // pattern follows any change to `Storage::address`.
    const auto content = Storage::address(":project", ":sha256");
    // `bind_front` stores a pointer to the storage, and below to the relay. These handlers receive
    // the plain request, without a `Call`.
    service.route("PUT", content, std::bind_front(&Storage::upload, &holdings.storage));
    service.route("GET", content, std::bind_front(&Storage::download, &holdings.storage));

    service.route("GET", "/relay/rooms/:room/info", std::bind_front(&Relay::info, &holdings.relay));
    service.route("POST", "/relay/rooms/:room/sync", std::bind_front(&Relay::sync, &holdings.relay));
    service.route("POST", "/relay/rooms/:room/leave", std::bind_front(&Relay::leave, &holdings.relay));
}

}  // namespace tessolar::sandbox

/*
 * Answers the browser's calls and serves the page's files. Handlers share one signature, and
 * add_web_routes binds each to the Holdings and wraps it in with_json, which supplies the parsed
 * body. Those for a single project get it through visited_project, naming the role they need, and
 * work on it while it is held. The routes under "/sandbox/" steer the service itself.
 */
#include "sandbox/common/files.h"
#include "sandbox/service/history.h"
#include "sandbox/service/routes.h"
#include "sandbox/service/views.h"

namespace tessolar::sandbox {
namespace {

/// There are no passwords in the sandbox: whoever names an e-mail address is that person.
Response sign_in(Holdings& holdings, const Request& /*request*/, const Json& body) {
    // The email is required and at() throws without it, while the name may be left out.
    const auto account = holdings.accounts.find_or_add(body.at("email").get<std::string>(), body.value("name", ""));
    const auto device = holdings.accounts.add_device(account);
    auto response = json_response(
        {{"email", account.email}, {"name", account.name}, {"token", device.token}, {"deviceId", device.id}});
    // 2592000 seconds are 30 days. HttpOnly keeps the cookie from the page's scripts, and
    // SameSite=Strict keeps browsers from sending it with requests that other sites start.
    response.headers["Set-Cookie"] =
        holdings.accounts.add_session(account) + "; Path=/; Max-Age=2592000; HttpOnly; SameSite=Strict";
    return response;
}

Response get_me(Holdings& holdings, const Request& request, const Json& /*body*/) {
    const auto me = holdings.accounts.visitor_of(request);
    return json_response({{"id", me.id}, {"email", me.email}, {"name", me.name}});
}

Response get_projects(Holdings& holdings, const Request& request, const Json& /*body*/) {
    const auto me = holdings.accounts.visitor_of(request);
    auto mine = Json::array();
    for (const auto& project : holdings.projects.all()) {
        if (project.members.contains(me.email)) mine.push_back(status_view(project, me));
    }
    return json_response({{"projects", mine}});
}

// Reading asks for listener, closing a review for member, and changing members or the review flow
// for owner.
Projects::Held visited_project(Holdings& holdings, const Request& request, Role needed) {
    return holdings.projects.hold(request.params.at("project"), holdings.accounts.visitor_of(request), needed);
}

Response get_project(Holdings& holdings, const Request& request, const Json& /*body*/) {
    const auto project = visited_project(holdings, request, Role::listener);
    auto view = status_view(*project, holdings.accounts.visitor_of(request));
    // Set up front, so that a project without versions or reviews shows empty arrays instead of
    // lacking the keys.
    view["members"] = view["versions"] = view["reviews"] = Json::array();
    for (const auto& [email, role] : project->members) {
        // The member map has only emails and roles, so the name comes from the account.
        const auto name = holdings.accounts.find_or_add(email).name;
        view["members"].push_back({{"email", email}, {"name", name}, {"role", role_name(role)}});
    }
    for (const auto& version : project->versions) view["versions"].push_back(version_view(version));
    for (const auto& review : project->reviews) view["reviews"].push_back(review_view(review));
    return json_response(view);
}

Response post_member(Holdings& holdings, const Request& request, const Json& body) {
    const auto project = visited_project(holdings, request, Role::owner);
    const auto role = body.value("role", "member");
    // A missing role means "member". "owner" is refused, so this route cannot make a second Owner.
    if (role != "member" && role != "listener") throw bad_request("A role is \"member\" or \"listener\".");
    const auto account = holdings.accounts.find_or_add(body.at("email").get<std::string>());
    // The visitor is the Owner here, so naming their own account would overwrite the owner role
    // below and leave the project without one.
    if (account.id == holdings.accounts.visitor_of(request).id) throw bad_request("The Owner stays the Owner.");
    project->members[account.email] = role == "member" ? Role::member : Role::listener;
    return empty_response();
}

Response post_review_flow(Holdings& holdings, const Request& request, const Json& body) {
    const auto project = visited_project(holdings, request, Role::owner);
    // A missing or non-boolean value throws; it is not taken as false.
    project->review_flow = body.at("on");
    return empty_response();
}

Response post_close_review(Holdings& holdings, const Request& request, const Json& /*body*/) {
    // The held project is a temporary that lasts until the end of this statement, so it covers the
    // whole call.
    close_review(*visited_project(holdings, request, Role::member), request.params.at("review"));
    return empty_response();
}

Response page_file(const std::filesystem::path& folder, const std::string& name) {
    static const TextMap content_types = {{".css", "text/css"},       {".html", "text/html; charset=utf-8"},
                                          {".js", "text/javascript"}, {".mjs", "text/javascript"},
                                          {".png", "image/png"},      {".svg", "image/svg+xml"},
                                          {".woff2", "font/woff2"}};
    // Normalising resolves inner steps: "a/../b.js" becomes "b.js". In a relative path, any ".."
    // that remains stands at the front, so looking at the first element is enough.
    const auto relative = from_utf8(name).lexically_normal();
    const auto type = content_types.find(to_utf8(relative.extension()));
    // The type table is also the list of what may be served. An empty name has no extension and
    // stops at the first test, before begin() is dereferenced. A path with a root is refused
    // because joining it could replace the folder.
    if (type == content_types.end() || relative.has_root_path() || *relative.begin() == ".." ||
        !std::filesystem::is_regular_file(folder / relative)) {
        throw not_found("The page has no such file.");
    }
    auto response = file_response(folder / relative, type->second);
    // Makes the browser fetch the file again each time, so a changed file shows on the next load.
    response.headers["Cache-Control"] = "no-store";
    return response;
}

}  // namespace

void add_web_routes(Service& service, Holdings& holdings) {
    const auto add = [&](const char* method, const char* path,
                         Response (*handle)(Holdings&, const Request&, const Json&)) {
        // Without std::ref, bind_front would try to store a Holdings of its own instead of
        // referring to the shared one.
        service.route(method, path, with_json(std::bind_front(handle, std::ref(holdings))));
    };
    add("POST", "/web/sign-in", sign_in);
    add("GET", "/web/me", get_me);
    add("GET", "/web/projects", get_projects);
    add("GET", "/web/projects/:project", get_project);
    add("POST", "/web/projects/:project/members", post_member);
    add("POST", "/web/projects/:project/review-flow", post_review_flow);
    add("POST", "/web/projects/:project/reviews/:review/close", post_close_review);

    // Traffic lets "/sandbox/" through while the service is unreachable; otherwise this route
    // could switch it off but not on again.
    service.route("POST", "/sandbox/reachable", with_json([&service](const Request&, const Json& body) {
                      service.set_reachable(body.at("reachable"));
                      return empty_response();
                  }));
    service.route("POST", "/sandbox/revoke", with_json([&service](const Request&, const Json& body) {
                      service.revoke_device(body.at("deviceId").get<std::string>());
                      return empty_response();
                  }));
}

void add_page_routes(Service& service, const std::filesystem::path& folder) {
    // These paths all get the same index.html, so opening or reloading one below "/app" directly
    // works too. The lambdas copy the folder because the reference need not outlive this call.
    for (const auto* path : {"/", "/app", "/app/*rest", "/desktop/setup"}) {
        service.route("GET", path, [folder](const Request&) { return page_file(folder, "index.html"); });
    }
    service.route("GET", "/page/*name",
                  [folder](const Request& request) { return page_file(folder, request.params.at("name")); });
}

}  // namespace tessolar::sandbox

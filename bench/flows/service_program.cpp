/*
 * Runs the service as a child process and talks to it over HTTP. `start` launches it and learns
 * its origin from the first line it prints; the other calls build their clients and URLs on that
 * origin. Signing in yields the token that adding a member then presents as the owner.
 */
#include "flows/service_program.h"

#include <chrono>

#include "base/encoding.h"
#include "os/environment.h"
#include "transfer/workspace.h"

namespace tessolar::bench {

Result<ServiceProgram> ServiceProgram::start() {
    TRY_ASSIGN(const auto self, plainly(os::program_path()));
    ServiceProgram service;
    TRY_ASSIGN(auto program, plainly(os::Child::start({.program = self.parent_path() / "tessolar-sandbox-service",
                                                       .output = os::Stream::pipe,
                                                       .errors = os::Stream::ours})));
    // From here a failed return also stops the child through `StopGently`, since `service` owns
    // it.
    service.program_.reset(program.release());
    // Waits for the line that carries the origin; no line means that the output ended first.
    TRY_ASSIGN(const auto line, plainly(service.program_->output().read_line()));
    if (!line) return fail("the service ended before it was ready");
    service.origin_ = *line;
    return service;
}

void ServiceProgram::StopGently::operator()(os::Child* program) const {
    // Takes ownership, so that the `Child` is deleted only after it has ended or been killed. It
    // gets 30 seconds to end by itself.
    const std::unique_ptr<os::Child> owned(program);
    owned->ask_to_end();
    if (!owned->wait_for(std::chrono::seconds(30))) owned->kill();
}

service::ApiClient ServiceProgram::client(const std::string& authorization) const {
    return {origin_, authorization, {}};
}

Result<Device> ServiceProgram::sign_in(std::string_view email, std::string_view name) const {
    // No authorization yet: the token comes from this very answer.
    auto anyone = client({});
    const auto answer = anyone.api_post<json::Value>("/web/sign-in", json::Object{{"email", email}, {"name", name}});
    if (!answer) return fail("could not sign {} in: {}", email, answer.error().message);
    return Device{.email = std::string(email), .token = (*answer)["token"].text()};
}

Result<> ServiceProgram::add_member(const Device& owner, std::string_view project_id, std::string_view email) const {
    auto as_owner = client(basic_auth_value(owner.email, owner.token));
    const auto added = as_owner.api_post<json::Value>(formatted("/web/projects/{}/members", project_id),
                                                      json::Object{{"email", email}, {"role", "member"}});
    if (!added) return fail("could not add {}: {}", email, added.error().message);
    return {};
}

std::string ServiceProgram::content_url(std::string_view project_id, std::string_view sha256) const {
    return formatted("{}/storage/{}/{}", origin_, project_id, sha256);
}

}  // namespace tessolar::bench

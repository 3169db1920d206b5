#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sandbox/service/faults.h"
#include "sandbox/service/http.h"
#include "sandbox/service/model.h"

namespace tessolar::sandbox {

struct ServiceOptions {
    /// Dates versions. Give the test's clock; it is called from the service's threads.
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
    std::uint16_t port = 0;             ///< On 127.0.0.1; 0 takes a free one.
    std::filesystem::path certificate;  ///< With `private_key`, both PEM: serve https.
    std::filesystem::path private_key;
    std::string token_prefix = "tsl_";
    bool log_requests = true;
};

struct SeenRequest {
    std::string method;
    std::string target;  ///< Path and query as they were sent.
    TextMap headers;     ///< By lower-case name.
    std::string body;    ///< Empty for a PUT.
    int status = 0;      ///< 0 while there is no answer, and when none was sent.
};

/// The stand-in for the collaboration service, its storage and its relay, listening on loopback from construction
/// to destruction. Every member may be called from any thread. An unknown project, version or account throws.
///
///     sandbox::Service service;
///     const auto ada = service.add_device("ada@example.test", "Ada");   // ada.account.email and ada.token sign in
///     service.inject("POST */versions", sandbox::fault::lose_answer());
///     ...
///     EXPECT_EQ(service.set_bytes(service.head(project_id)), expected);
///
/// A request `pattern` is matched against "METHOD target", and `*` stands for any text: "POST */blobs/check",
/// "GET */merge-base?*", "PUT /storage/*", "GET /storage/*" + sha256, "GET /relay/*/info", "*".
class Service {
public:
    explicit Service(const ServiceOptions& options = {});
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    /// Such as "http://127.0.0.1:40123".
    [[nodiscard]] const std::string& origin() const;

    // Setting the scene

    /// Signs one more computer in, making the account when it is new.
    Device add_device(std::string_view email, std::string_view name = {});
    /// From now on the device's token is answered with 401.
    void revoke_device(std::string_view device_id);
    /// Gives the id of a new project without a version.
    std::string add_project(std::string_view owner_email, std::string_view name);
    /// Adds the member, making the account when it is new, or changes the role.
    void add_member(std::string_view project_id, std::string_view email, Role role = Role::member);
    void set_review_flow(std::string_view project_id, bool on);
    Version add_version(std::string_view project_id, const SeedVersion& seed);
    /// Opens a review of the draft in its author's name.
    Review add_review(std::string_view project_id, std::string_view draft_id, std::string_view note = {});
    void close_review(std::string_view project_id, std::string_view review_id);
    /// Stores and commits a content, and gives its SHA-256.
    std::string add_content(std::string_view project_id, std::string_view bytes);
    /// Makes it look as if these peers were in the room. Without peers the room is empty again.
    void set_room(std::string_view project_id, const Room& room);

    // Looking at what it holds

    [[nodiscard]] std::vector<Project> projects() const;
    [[nodiscard]] Project project(std::string_view project_id) const;
    /// The newest version in main.
    [[nodiscard]] Version head(std::string_view project_id) const;
    /// The versions in main, oldest first, like the next three.
    [[nodiscard]] std::vector<Version> versions(std::string_view project_id) const;
    [[nodiscard]] std::vector<Version> drafts(std::string_view project_id) const;
    [[nodiscard]] std::vector<Version> kept_versions(std::string_view project_id) const;
    [[nodiscard]] std::vector<Review> reviews(std::string_view project_id) const;
    [[nodiscard]] Room room(std::string_view project_id) const;

    [[nodiscard]] std::string set_bytes(const Version& version) const;
    /// None unless storage received this content whole.
    [[nodiscard]] std::optional<std::string> content(std::string_view sha256) const;
    [[nodiscard]] bool is_committed(std::string_view project_id, std::string_view sha256) const;
    /// Where a GET without a sign-in fetches a committed content.
    [[nodiscard]] std::string content_url(std::string_view project_id, std::string_view sha256) const;

    /// The matching requests in order of arrival, those that a fault hit included.
    [[nodiscard]] std::vector<SeenRequest> requests(std::string_view pattern = "*") const;
    /// Waits until `count` matching requests have arrived. False after 30 real seconds.
    [[nodiscard]] bool wait_for_requests(std::string_view pattern, std::size_t count = 1) const;
    void forget_requests();

    // Going wrong

    /// Of several faults that would hit a request, the oldest does.
    void inject(std::string pattern, Fault fault, When when = once());
    void clear_faults();
    /// While unreachable, every request outside "/sandbox/" is dropped.
    void set_reachable(bool reachable);

    // Adding routes

    /// `path` is like "/things/:id" or "/files/*rest". The newest matching route serves a request, on the
    /// connection's own thread. A GET route serves HEAD too.
    void route(std::string method, std::string_view path, Handler handler);
    /// The device whose Basic sign-in the request carries. Throws a `Refusal` with 401 otherwise.
    [[nodiscard]] Device signed_in(const Request& request) const;
    /// A new empty folder that goes away with the service.
    std::filesystem::path make_folder(std::string_view name);

    /// Builds `Group(service, args...)`, whose constructor adds its routes, and keeps it until the last request has
    /// ended. Put a group into a file of its own in this folder: `auto& drive = service.add<Drive>();`
    template <class Group, class... Args>
    Group& add(Args&&... args) {
        auto group = std::make_shared<Group>(*this, std::forward<Args>(args)...);
        keep(group);
        return *group;
    }

private:
    void keep(std::shared_ptr<void> group);

    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace tessolar::sandbox

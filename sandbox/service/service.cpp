/*
 * Assembles the service and forwards its public calls to the parts. A request travels from the
 * listener through serve_connection into Traffic, which logs it and applies faults, and from there
 * to the router, whose handlers work on the shared Holdings. The calls that set the scene or look
 * at the result use the same Holdings directly, without HTTP, so tests and requests see one state.
 */
#include "sandbox/service/service.h"

#include <mutex>
#include <system_error>

#include "sandbox/common/crypto.h"
#include "sandbox/service/connection.h"
#include "sandbox/service/history.h"
#include "sandbox/service/listener.h"
#include "sandbox/service/router.h"
#include "sandbox/service/routes.h"
#include "sandbox/service/seed.h"
#include "sandbox/service/traffic.h"

namespace tessolar::sandbox {
namespace {

namespace fs = std::filesystem;

// Owns one randomly named folder in the system's temporary directory and removes it with all its
// contents. Copying is deleted because two owners would both remove the same folder.
class ScratchFolder {
public:
    ScratchFolder() { fs::create_directory(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        // With an error code remove_all reports a filesystem error there instead of throwing, and
        // an exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    [[nodiscard]] fs::path make(std::string_view name) const {
        // The random suffix lets the same name be asked for more than once.
        auto folder = path_ / (std::string(name) + '-' + random_hex(4));
        fs::create_directory(folder);
        return folder;
    }

private:
    fs::path path_ = fs::temp_directory_path() / ("tessolar-service-" + random_hex(8));
};

// Takes the project by value, so the erasing happens in a copy and the held project keeps its
// versions. The order of those that remain does not change.
std::vector<Version> of_kind(Project project, std::string_view kind) {
    std::erase_if(project.versions, [&](const Version& version) { return version.kind != kind; });
    // A member of a parameter is not moved on its own; without std::move the vector would be
    // copied.
    return std::move(project.versions);
}

}  // namespace

struct Service::Parts {
    explicit Parts(const ServiceOptions& options)
        : holdings{Accounts(options.token_prefix), {}, Storage(scratch.make("storage")), {}, options.now},
          traffic(options.log_requests) {}

    // Serves one connection. The router is handed to traffic as the next step instead of being
    // called here, so a fault can answer in its place or change what it gives.
    void serve(Socket& socket) {
        const Handler route = std::bind_front(&Router::serve, &router);
        serve_connection(socket, [&](Request& request) { return traffic.pass(request, route); });
    }

    // Members are built in this order and destroyed in reverse. The scratch folder must exist
    // before the storage folder is made inside it, and it must outlast everything that uses it.
    ScratchFolder scratch;
    Holdings holdings;
    std::mutex groups_mutex;
    // A shared_ptr<void> holds groups of unrelated types and still runs the right destructor for
    // each. Declared before the router, so that handlers referring to a group are destroyed before
    // the group is.
    std::vector<std::shared_ptr<void>> groups;
    Router router;
    Traffic traffic;
    std::string origin;
    // Empty until the Service constructor fills it, because its threads call serve(), which needs
    // the finished Parts.
    std::optional<Listener> listener;
};

Service::Service(const ServiceOptions& options) : parts_(std::make_unique<Parts>(options)) {
    const auto& listener =
        parts_->listener.emplace(Listener::Options{options.port, options.certificate, options.private_key},
                                 std::bind_front(&Parts::serve, parts_.get()));
    const std::string scheme = options.certificate.empty() ? "http" : "https";
    // Asks the listener for the port instead of using options.port, which is 0 when a free one is
    // to be taken.
    parts_->origin = scheme + "://127.0.0.1:" + std::to_string(listener.port());
    add_api_routes(*this, parts_->holdings);
    add_web_routes(*this, parts_->holdings);
}

Service::~Service() {
    parts_->listener.reset();  // Requests under way may still use the whole service.
}

const std::string& Service::origin() const {
    return parts_->origin;
}

Device Service::add_device(std::string_view email, std::string_view name) {
    auto& accounts = parts_->holdings.accounts;
    return accounts.add_device(accounts.find_or_add(email, name));
}

void Service::revoke_device(std::string_view device_id) {
    parts_->holdings.accounts.revoke_device(device_id);
}

std::string Service::add_project(std::string_view owner_email, std::string_view name) {
    return parts_->holdings.projects.add(parts_->holdings.accounts.find_or_add(owner_email), name);
}

void Service::add_member(std::string_view project_id, std::string_view email, Role role) {
    const auto account = parts_->holdings.accounts.find_or_add(email);
    // The key is the account's own email, not the argument, because status_view looks members up
    // by that. Assigning through the key covers both a new member and a changed role.
    parts_->holdings.projects.hold(project_id)->members[account.email] = role;
}

void Service::set_review_flow(std::string_view project_id, bool on) {
    parts_->holdings.projects.hold(project_id)->review_flow = on;
}

Version Service::add_version(std::string_view project_id, const SeedVersion& seed) {
    // The temporary from hold() lives to the end of the full expression, so the project stays held
    // until plant_version has returned.
    return plant_version(parts_->holdings, *parts_->holdings.projects.hold(project_id), seed);
}

Review Service::add_review(std::string_view project_id, std::string_view draft_id, std::string_view note) {
    const auto project = parts_->holdings.projects.hold(project_id);
    return open_review(*project, draft_id, version_of(*project, draft_id).author, note);
}

void Service::close_review(std::string_view project_id, std::string_view review_id) {
    // The qualification is needed: inside the class the plain name finds this member, which hides
    // the namespace's function.
    sandbox::close_review(*parts_->holdings.projects.hold(project_id), review_id);
}

std::string Service::add_content(std::string_view project_id, std::string_view bytes) {
    return parts_->holdings.storage.add(project_id, bytes).sha256;
}

void Service::set_room(std::string_view project_id, const Room& room) {
    parts_->holdings.relay.set_room(project_id, room);
}

std::vector<Project> Service::projects() const {
    return parts_->holdings.projects.all();
}

Project Service::project(std::string_view project_id) const {
    // Copies the project while it is held, so what the caller gets does not change with later
    // requests.
    return *parts_->holdings.projects.hold(project_id);
}

Version Service::head(std::string_view project_id) const {
    const auto main = versions(project_id);
    if (main.empty()) throw not_found("This project has no version yet.");
    return main.back();
}

std::vector<Version> Service::versions(std::string_view project_id) const {
    return of_kind(project(project_id), "main");
}

std::vector<Version> Service::drafts(std::string_view project_id) const {
    return of_kind(project(project_id), "draft");
}

std::vector<Version> Service::kept_versions(std::string_view project_id) const {
    return of_kind(project(project_id), "kept");
}

std::vector<Review> Service::reviews(std::string_view project_id) const {
    return project(project_id).reviews;
}

Room Service::room(std::string_view project_id) const {
    return parts_->holdings.relay.room(project_id);
}

std::string Service::set_bytes(const Version& version) const {
    // Looks the set up by hash alone; the version does not have to belong to a particular project.
    auto bytes = content(version.set.sha256);
    if (!bytes) throw not_found("Storage does not have this version's set.");
    return std::move(*bytes);
}

std::optional<std::string> Service::content(std::string_view sha256) const {
    return parts_->holdings.storage.read(sha256);
}

bool Service::is_committed(std::string_view project_id, std::string_view sha256) const {
    // Stricter than content(): the bytes may be on disk through another project while this one has
    // not committed them.
    return parts_->holdings.storage.size_of(project_id, sha256).has_value();
}

std::string Service::content_url(std::string_view project_id, std::string_view sha256) const {
    return origin() + Storage::address(project_id, sha256);
}

std::vector<SeenRequest> Service::requests(std::string_view pattern) const {
    return parts_->traffic.seen(pattern);
}

bool Service::wait_for_requests(std::string_view pattern, std::size_t count) const {
    return parts_->traffic.wait_for(pattern, count);
}

void Service::forget_requests() {
    parts_->traffic.forget();
}

void Service::inject(std::string pattern, Fault fault, When when) {
    parts_->traffic.inject(std::move(pattern), std::move(fault), when);
}

void Service::clear_faults() {
    parts_->traffic.clear_faults();
}

void Service::set_reachable(bool reachable) {
    parts_->traffic.set_reachable(reachable);
}

void Service::route(std::string method, std::string_view path, Handler handler) {
    parts_->router.add(std::move(method), path, std::move(handler));
}

Device Service::signed_in(const Request& request) const {
    return parts_->holdings.accounts.device_of(request);
}

fs::path Service::make_folder(std::string_view name) {
    return parts_->scratch.make(name);
}

void Service::keep(std::shared_ptr<void> group) {
    // Groups may be added from several threads at once, and push_back may move the whole vector.
    const std::scoped_lock lock(parts_->groups_mutex);
    parts_->groups.push_back(std::move(group));
}

}  // namespace tessolar::sandbox

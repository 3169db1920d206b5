#include "app/application.h"

#include <tuple>
#include <utility>

#include "app/modules.h"
#include "app/navigation.h"
#include "app/routes.h"
#include "app/share_links.h"
#include "app/shut_down.h"
#include "app/start_up.h"
#include "app/tray_actions.h"
#include "json/read.h"

namespace tessolar::app {

namespace {

/// Starting a browser can block, and there is nobody to tell when it fails.
void open_external_url(Modules& app, const std::string& url) {
    if (!is_web_address(url)) return;
    app.threads.spawn("open address", [&app, url] { std::ignore = app.toolkit.opener.open_url(url); });
}

/// A link that comes while signed out is forgotten.
void open_share_link(Modules& app, const std::string& project_id) {
    if (app.account.counts_as_signed_in()) {
        app.pages.open_route(routes::shared_project(project_id));
    } else {
        app.pages.open_setup_page();
    }
}

/// A failure means that the command has not been started, and that nothing has been answered.
Result<> start_command(Modules& app, const Caller& caller, std::string_view command, std::string_view arguments,
                       const commands::Responder& respond) {
    TRY(app.permissions.check(caller, command));
    app.crash_reports.add_breadcrumb("command", command);
    auto parsed = json::parse(arguments);
    if (!parsed) return fail("invalid args for command `{}`: {}", command, parsed.error());
    if (!app.commands.invoke_handler({std::string(command), *std::move(parsed)}, respond)) {
        return fail("Command {} not found", command);
    }
    return {};
}

}  // namespace

Application::Application(const Platform& platform, const desktop::Toolkit& toolkit)
    : modules_(std::make_unique<Modules>(platform, toolkit)) {}

Application::~Application() {
    on_exit();
}

Result<> Application::setup_app() {
    TRY_ASSIGN(unfinished_start_, open_main_window(*modules_));
    return {};
}

Result<> Application::finish_setup() {
    if (!unfinished_start_ || !modules_->loop.is_open()) return {};
    const auto start = *std::exchange(unfinished_start_, std::nullopt);
    return finish_start_up(*modules_, start);
}

Afterwards Application::on_exit() {
    if (modules_->loop.is_open()) shut_down(*modules_);
    return modules_->restart_wanted ? Afterwards::restart : Afterwards::exit;
}

void Application::invoke(const Caller& caller, std::string_view command, std::string_view arguments,
                         const commands::Responder& respond) {
    if (!modules_->loop.is_open()) return;
    const auto started = start_command(*modules_, caller, command, arguments, respond);
    if (!started) respond(fail(started.error()));
}

Result<ListenerId> Application::listen(const Caller& caller, std::string event, Listener listener) {
    TRY(modules_->permissions.check(caller, listen_command));
    return modules_->events.listen(caller.document, std::move(event), std::move(listener));
}

Result<> Application::unlisten(const Caller& caller, ListenerId id) {
    TRY(modules_->permissions.check(caller, unlisten_command));
    modules_->events.unlisten(caller.document, id);
    return {};
}

void Application::forget_document(std::string_view document) {
    modules_->events.forget_document(document);
}

bool Application::on_main_navigation(const std::string& url) {
    const auto verdict = classify_navigation_url(url, modules_->config.web_app_origin);
    if (verdict == NavigationVerdict::open_outside) open_external_url(*modules_, url);
    return verdict == NavigationVerdict::allow;
}

void Application::on_main_new_window(const std::string& url) {
    open_external_url(*modules_, url);
}

void Application::on_main_close_request() {
    modules_->toolkit.main_window.hide();
}

void Application::on_tray_menu(std::string_view id) {
    run_tray_action(*modules_, id);
}

void Application::on_tray_left_click() {
    modules_->pages.show_main_window();
}

bool Application::on_second_start(std::span<const std::string> arguments) {
    if (modules_->exiting) return false;
    if (const auto project_id = linked_project(arguments)) {
        open_share_link(*modules_, *project_id);
    } else {
        modules_->pages.show_main_window();
    }
    return true;
}

}  // namespace tessolar::app

#include "app/support/whole_computer.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "base/support/locations.h"
#include "base/support/results.h"
#include "base/text.h"
#include "json/read.h"
#include "json/write.h"
#include "link/support/peer_identity.h"
#include "os/support/home_places.h"

namespace tessolar::test {

namespace {

os::Places places_in(const Path& home) {
    auto places = places_below(home, "STUDIO", built_program("tessolar").parent_path());
    places.program = built_program("tessolar");
    return places;
}

std::string percent_decoded(std::string_view text) {
    const auto pieces = split(text, '%');
    std::string decoded(pieces.front());
    for (const auto piece : std::span(pieces).subspan(1)) {
        decoded += static_cast<char>(parse_number<int>(piece.substr(0, 2), 16).value());
        decoded += piece.substr(2);
    }
    return decoded;
}

}  // namespace

WholeComputer::WholeComputer(std::string web_app_origin)
    : config{.version = "0.5.7",
             .web_app_origin = std::move(web_app_origin),
             .token_prefix = "tsl_",
             .download_page = "tessolar.example/download",
             .link_port = 0},
      places(places_in(folder_.path())),
      launch{.arguments = {to_text(places.program)}} {}

WholeComputer::~WholeComputer() {
    if (application_) stop();
}

void WholeComputer::sign_in(const std::string& email, const std::string& token) {
    settings::Store store(places.config);
    must(settings::Account(store, credentials).store_sign_in({email, token}, "device-1"));
}

void WholeComputer::start() {
    must(try_start());
}

Result<> WholeComputer::try_start() {
    TRY(open_window());
    return on_main(std::mem_fn(&app::Application::finish_setup));
}

Result<> WholeComputer::open_window() {
    crash_reports_.emplace(config, places.local_data, clock, settings::read_crash_report_consent(places.config));
    const app::Platform platform{
        .config = config,
        .places = places,
        .launch = launch,
        .clock = clock,
        .credentials = credentials,
        .login_entry = login_entry,
        .windows = windows,
        .running_programs = [this] { return *running_programs.lock(); },
        .identify_peer = identify_peer(),
        .drive_letters = drive_letters,
        .crash_reports = *crash_reports_,
    };
    application_ = std::make_unique<app::Application>(platform, ui.toolkit());

    return on_main([this](app::Application& application) {
        for (const char* event :
             {"collab://error", "collab://live", "collab://live-session", "collab://progress", "collab://status"}) {
            must(application.listen(web_app(), event,
                                    [this, event](const std::string& payload) { events.emit_json(event, payload); }));
        }
        return application.setup_app();
    });
}

app::Afterwards WholeComputer::stop() {
    return on_main([this](app::Application& application) {
        const auto afterwards = application.on_exit();
        application_.reset();
        return afterwards;
    });
}

Result<json::Value> WholeComputer::invoke(std::string_view command, const json::Value& arguments) {
    auto answer = begin_invoke(command, arguments);
    if (answer.wait_for(2min) != std::future_status::ready) {
        throw std::runtime_error(formatted("{} has not answered", command));
    }
    TRY_ASSIGN(const auto text, answer.get());
    return must(json::parse(text));
}

std::future<commands::Answer> WholeComputer::begin_invoke(std::string_view command, const json::Value& arguments) {
    return begin_invoke_as(web_app(), command, json::compact(arguments));
}

std::future<commands::Answer> WholeComputer::begin_invoke_as(const app::Caller& caller, std::string_view command,
                                                             std::string_view arguments) {
    const auto promise = std::make_shared<std::promise<commands::Answer>>();
    auto future = promise->get_future();
    on_main([&](app::Application& application) {
        application.invoke(caller, command, arguments,
                           [promise](commands::Answer answer) { promise->set_value(std::move(answer)); });
    });
    return future;
}

app::Caller WholeComputer::web_app() const {
    return {.window_label = "main", .origin = config.web_app_origin, .document = "the web application"};
}

void WholeComputer::choose_in_tray(std::string_view id) {
    on_main([id](app::Application& application) { application.on_tray_menu(id); });
}

desktop::TrayMenu WholeComputer::tray_menu() {
    ui.loop.settle();
    return ui.tray.menus.last().value();
}

std::string WholeComputer::tray_text(std::string_view id) {
    const auto menu = tray_menu();
    const auto item = std::ranges::find(menu, id, &desktop::TrayItem::id);
    return item == menu.end() ? "" : item->text;
}

std::string WholeComputer::route() {
    const auto url = ui.loop.call([this] { return ui.main_window.current_url(); });
    return percent_decoded(url.substr(url.rfind('=') + 1));
}

}  // namespace tessolar::test

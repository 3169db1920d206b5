#include "live/support/live_computer.h"

#include <stdexcept>

#include "base/support/eventually.h"
#include "collab/drafts/save_hook.h"
#include "json/write.h"
#include "live/session/leave.h"
#include "live/session/steer.h"

namespace tessolar::test {

LiveComputer::LiveComputer(World& in_world, std::string_view user_name) : Computer(in_world, user_name) {
    opener.on_open_path = [this](const Path& set) { open_in_live(set); };
    // The test's clock leaps, and no ping can be answered within a leap.
    link::hold_link_until(link, 24h);
    start_link({
        .status_changed =
            [this] {
                end_session_on_link_change(live);
                ++link_changes_;
            },
        .saved = [this](const Path& set, const auto& uids,
                        const auto& written_over) { collab::on_set_saved(collab, set, uids, written_over); },
        .session_state = [this](const json::Value& report) { apply_session_state(live, report); },
    });
}

LiveComputer::~LiveComputer() {
    engine.stop_engine();
    threads.stop_and_join();
}

void LiveComputer::open_in_live(const Path& set) {
    if (!ableton) ableton.emplace(*this, windows);
    ableton->load(set);
}

void LiveComputer::close_live() {
    const int changes_before = link_changes_;
    ableton.reset();
    if (!eventually([&] { return link_changes_ > changes_before; })) throw std::runtime_error("the link stayed open");
}

void LiveComputer::go_live(std::string_view project_id, json::Object report) {
    const auto answer = must(join_live_work(live, project_id, {}));
    if (answer["joined"] != true) throw std::runtime_error("not joined: " + json::compact(answer));
    ableton.value().report("live", std::move(report));
}

json::Value LiveComputer::shown_session() const {
    const auto views = events.payloads("collab://live-session");
    return views.empty() ? json::Value() : views.back();
}

}  // namespace tessolar::test

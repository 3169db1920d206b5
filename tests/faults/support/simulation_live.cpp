#include "faults/support/simulation_live.h"

#include <filesystem>
#include <tuple>

#include "collab/drafts/save_hook.h"
#include "link/messages.h"

namespace tessolar::test::simulation {

void Live::save(Computer& computer, std::string bytes) {
    computer.save(document, bytes);
    holds = bytes;
    saved_during.push_back({document, std::move(bytes)});
    auto& link = computer.link;
    // As the link weighs a report on its arrival, which is at once.
    if (link.own_writes.holds(document)) return;
    reports.push_back({document, link.own_writes.written_over(document, link::link_hello_count(link))});
}

void Live::load(Computer& computer, const Path& set) {
    document = set;
    if (std::filesystem::is_regular_file(set)) holds = contents_of(set);
    say_hello(computer);
}

void Live::say_hello(Computer& computer) const {
    // Without a script's connection the link cannot answer the hello, which it has counted by then.
    std::ignore = link::handle_message(
        computer.link, json::Object{{"type", "hello"}, {"set", json::Object{{"path", to_text(document)}}}}, {});
}

void Live::deliver(Computer& computer) {
    for (const auto& report : std::exchange(reports, {})) {
        collab::on_set_saved(computer.collab, report.set, std::nullopt, report.written_over);
    }
}

}  // namespace tessolar::test::simulation

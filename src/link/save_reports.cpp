#include "link/save_reports.h"

#include <utility>

namespace tessolar::link {

void SaveReports::hand_on(Threads& threads, const SaveHook& hook, SaveReport save) {
    const auto key = path_key(save.set);
    {
        const auto waiting = waiting_.lock();
        const auto [entry, has_no_thread] = waiting->try_emplace(key);
        auto& slot = entry->second;
        // The newer save is written over the set too, but it does not undo what was put there before it.
        if (slot && !save.written_over) save.written_over = std::move(slot->written_over);
        slot = std::move(save);
        if (!has_no_thread) return;
    }
    try {
        threads.spawn("save hook", [this, key, hook] { work_off(key, hook); });
    } catch (...) {
        waiting_.lock()->erase(key);
        throw;
    }
}

void SaveReports::work_off(const std::string& key, const SaveHook& hook) {
    try {
        while (auto save = next_save(key)) hook(save->set, save->uids, save->written_over);
    } catch (...) {
        waiting_.lock()->erase(key);  // the next save gets a thread again
        throw;
    }
}

std::optional<SaveReport> SaveReports::next_save(const std::string& key) {
    const auto waiting = waiting_.lock();
    const auto entry = waiting->find(key);
    if (!entry->second) {
        waiting->erase(entry);
        return std::nullopt;
    }
    return std::exchange(entry->second, std::nullopt);
}

}  // namespace tessolar::link

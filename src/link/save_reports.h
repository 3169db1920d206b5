#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/guarded.h"
#include "base/path.h"
#include "base/threads.h"
#include "json/value.h"

namespace tessolar::link {

struct SaveReport {
    Path set;
    /// An object with Live's own ids.
    std::optional<json::Value> uids;
    /// The writer of the set that Live has just saved over without having loaded it, if that write named one.
    std::optional<std::string> written_over;
};

using SaveHook = std::function<void(const Path& set, const std::optional<json::Value>& uids,
                                    const std::optional<std::string>& written_over)>;

/// Saves that Live reported, on their way to the save hook, which takes its time. Each set has at most one thread
/// for them; of the saves that arrive while it is busy only the newest is handed on.
class SaveReports {
public:
    /// Hands the save to the hook on the set's thread, and starts that thread when there is none.
    void hand_on(Threads& threads, const SaveHook& hook, SaveReport save);

private:
    void work_off(const std::string& key, const SaveHook& hook);
    /// None when the set's thread is to end.
    std::optional<SaveReport> next_save(const std::string& key);

    /// By the set's path key, each set that has a thread, with the save that waits for it.
    Guarded<std::map<std::string, std::optional<SaveReport>>> waiting_;
};

}  // namespace tessolar::link

#include "collab/drafts/queue.h"

#include <utility>

#include "base/random.h"
#include "collab/project/layout.h"
#include "collab/project/record_file.h"

namespace tessolar::collab {
namespace {

struct StoredQueue {
    Queue queue{};
    /// What the file holds, when that is no queue.
    std::optional<std::string> damaged_text{};
};

Result<StoredQueue> read_stored_queue(const Path& folder) {
    TRY_ASSIGN(auto text, read_text_if_present(layout::queue_file(folder)));
    if (!text) return StoredQueue{};
    auto queue = json::from_text<Queue>(*text);
    if (!queue) return StoredQueue{.damaged_text = std::move(text)};
    return StoredQueue{.queue = *std::move(queue)};
}

}  // namespace

Queue read_queue(const Path& folder) {
    return load_queue(folder).value_or(Queue{});
}

Result<Queue> load_queue(const Path& folder) {
    TRY_ASSIGN(auto stored, read_stored_queue(folder));
    return std::move(stored.queue);
}

Result<> change_queue(const Path& folder, const std::function<void(Queue&)>& change) {
    TRY_ASSIGN(auto stored, read_stored_queue(folder));
    if (stored.damaged_text) {
        TRY(os::write_json_atomic(layout::damaged_queue_file(folder, random_id()), *stored.damaged_text));
    }
    change(stored.queue);
    return write_record(layout::queue_file(folder), stored.queue);
}

Result<> enqueue_draft(const Path& folder, Item item) {
    return change_queue(folder, [&](Queue& queue) {
        queue.items.push_back(std::move(item));
        queue.stopped.reset();
    });
}

}  // namespace tessolar::collab

/*
 * Keeps the waiting drafts in one record file, new ones at the back. Each change reads the whole
 * queue, edits it in memory and writes it back.
 */
#include "collab/drafts/queue.h"

#include <utility>

#include "collab/project/layout.h"
#include "collab/project/record_file.h"

namespace tessolar::collab {

Queue read_queue(const Path& folder) {
    return load_queue(folder).value_or(Queue{});
}

Result<Queue> load_queue(const Path& folder) {
    return find_record_or_empty<Queue>(layout::queue_file(folder));
}

Result<> change_queue(const Path& folder, const std::function<void(Queue&)>& change) {
    const auto file = layout::queue_file(folder);
    // Nothing locks here: without the project's lock, two overlapping changes would lose one.
    TRY_ASSIGN(auto queue, record_to_change<Queue>(file));
    change(queue);
    return write_record(file, queue);
}

Result<> enqueue_draft(const Path& folder, Item item) {
    return change_queue(folder, [&](Queue& queue) {
        queue.items.push_back(std::move(item));
        queue.stopped.reset();
    });
}

}  // namespace tessolar::collab

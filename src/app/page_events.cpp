/*
 * Hands an emitted payload to the listeners registered for its event name, through a task on the
 * event loop, so that the subscription table is read in that task and not inside `emit_json`.
 */
#include "app/page_events.h"

#include <utility>
#include <vector>

namespace tessolar::app {

ListenerId PageEvents::listen(std::string document, std::string event, Listener listener) {
    // Ids count up from 1 and are not used again, so a late `unlisten` cannot hit a newer
    // listener.
    subscriptions_.emplace(++last_id_, Subscription{std::move(document), std::move(event), std::move(listener)});
    return last_id_;
}

void PageEvents::unlisten(std::string_view document, ListenerId id) {
    const auto found = subscriptions_.find(id);
    if (found != subscriptions_.end() && found->second.document == document) subscriptions_.erase(found);
}

void PageEvents::forget_document(std::string_view document) {
    std::erase_if(subscriptions_, [&](const auto& entry) { return entry.second.document == document; });
}

void PageEvents::emit_json(std::string_view event, std::string payload) {
    // The name is copied, since the caller's view may be gone when the task runs.
    loop_.post([this, event = std::string(event), payload = std::move(payload)] { deliver(event, payload); });
}

void PageEvents::deliver(const std::string& event, const std::string& payload) const {
    // Copies, because a listener may stop listening while it is called.
    std::vector<Listener> listeners;
    for (const auto& [id, subscription] : subscriptions_) {
        if (subscription.event == event) listeners.push_back(subscription.listener);
    }
    for (const auto& listener : listeners) listener(payload);
}

}  // namespace tessolar::app

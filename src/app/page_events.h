#pragma once

#include <map>
#include <string>
#include <string_view>

#include "app/caller.h"
#include "desktop/event_loop.h"
#include "desktop/events.h"

namespace tessolar::app {

/// Carries events from any thread to the pages that listen to them. All but emitting is for the main thread.
class PageEvents : public desktop::Events {
public:
    explicit PageEvents(desktop::EventLoop& loop) : loop_(loop) {}

    ListenerId listen(std::string document, std::string event, Listener listener);
    /// Does nothing unless the listener is that document's.
    void unlisten(std::string_view document, ListenerId id);
    void forget_document(std::string_view document);

    void emit_json(std::string_view event, std::string payload) override;

private:
    struct Subscription {
        std::string document;
        std::string event;
        Listener listener;
    };

    void deliver(const std::string& event, const std::string& payload) const;

    desktop::EventLoop& loop_;
    std::map<ListenerId, Subscription> subscriptions_;
    ListenerId last_id_ = 0;
};

}  // namespace tessolar::app

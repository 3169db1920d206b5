#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "desktop/event_loop.h"

namespace tessolar::app {

/// The toolkit's event loop as the modules see it. Their tasks refer to them, so none may run once they have been
/// shut down, whatever the toolkit still does with its queue.
class ClosableLoop : public desktop::EventLoop {
public:
    explicit ClosableLoop(desktop::EventLoop& loop) : loop_(loop) {}

    void post(std::function<void()> task) override {
        loop_.post([open = open_, task = std::move(task)] {
            if (*open) task();
        });
    }

    void exit() override { loop_.exit(); }

    // These two are for the main thread.
    void close() { *open_ = false; }
    [[nodiscard]] bool is_open() const { return *open_; }

private:
    desktop::EventLoop& loop_;
    const std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
};

}  // namespace tessolar::app

#pragma once

#include <QObject>
#include <functional>

#include "desktop/event_loop.h"

namespace tessolar::qt {

class EventLoop final : public desktop::EventLoop {
public:
    void post(std::function<void()> task) override;
    void exit() override;

private:
    QObject main_thread_;
};

}  // namespace tessolar::qt

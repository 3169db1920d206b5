#include "qt/event_loop.h"

#include <QCoreApplication>
#include <utility>

namespace tessolar::qt {

void EventLoop::post(std::function<void()> task) {
    // Qt calls it at once on the object's own thread, and queues it from any other.
    QMetaObject::invokeMethod(&main_thread_, std::move(task));
}

void EventLoop::exit() {
    // Not `quit`, which asks every window to close and gives up when the main window refuses.
    QMetaObject::invokeMethod(&main_thread_, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace tessolar::qt

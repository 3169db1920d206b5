#include "os/crash.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <forward_list>
#include <mutex>
#include <utility>

#include "os/crash_record.h"

namespace tessolar::os {

namespace {

struct Order {
    std::filesystem::path file;
    std::string preamble;
};

std::atomic<const Order*> order_in_force = nullptr;
std::atomic_flag has_crashed;
thread_local RawStack throw_stack;

/// A crashing thread may be reading an order at any moment, even during the exit, so none is ever destroyed.
const Order* keep_for_good(Order order) {
    static std::mutex mutex;
    static auto* const orders = new std::forward_list<Order>;
    const std::scoped_lock lock(mutex);
    return &orders->emplace_front(std::move(order));
}

/// Room for the time and a whole stack.
class Numbers {
public:
    void add(std::uint64_t number, char separator) {
        char* const end = std::to_chars(&text_[size_], &text_.back(), number, 16).ptr;
        *end = separator;
        size_ = static_cast<std::size_t>(end - text_.data()) + 1;
    }
    [[nodiscard]] std::string_view text() const { return {text_.data(), size_}; }

private:
    static constexpr std::size_t longest_number = 17;
    std::array<char, (RawStack{}.frames.size() + 1) * longest_number> text_{};
    std::size_t size_ = 0;
};

}  // namespace

void note_throw() {
    throw_stack = capture_stack();
}

Stack take_throw_stack() {
    const RawStack stack = throw_stack.size > 0 ? std::exchange(throw_stack, {}) : capture_stack();
    Stack addresses;
    for (void* frame : std::span(stack.frames).first(stack.size)) {
        addresses.push_back(reinterpret_cast<std::uintptr_t>(frame));
    }
    return addresses;
}

void record_crashes(const std::filesystem::path& file, std::string preamble) {
    order_in_force = keep_for_good({file, std::move(preamble)});
    install_crash_handlers();
}

void stop_recording_crashes() {
    order_in_force = nullptr;
}

void write_crash_record(std::string_view cause) {
    const Order* const order = order_in_force;
    if (order == nullptr || has_crashed.test_and_set()) return;

    Numbers numbers;
    numbers.add(static_cast<std::uint64_t>(std::time(nullptr)), '\n');
    const RawStack stack = capture_stack();
    for (void* frame : std::span(stack.frames).first(stack.size)) {
        numbers.add(reinterpret_cast<std::uintptr_t>(frame), ' ');
    }
    write_pieces(order->file, std::array<std::string_view, 5>{order->preamble, "\n", cause, "\n", numbers.text()});
}

void abort_with_record(std::string_view cause) {
    write_crash_record(cause);
    std::abort();
}

}  // namespace tessolar::os

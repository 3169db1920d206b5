#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "os/crash_record.h"

namespace tessolar::os {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 6> fatal_signals{{
    {SIGABRT, "SIGABRT"},
    {SIGBUS, "SIGBUS"},
    {SIGFPE, "SIGFPE"},
    {SIGILL, "SIGILL"},
    {SIGSEGV, "SIGSEGV"},
    {SIGTRAP, "SIGTRAP"},
}};

void on_fatal_signal(int signal) {
    for (const auto& [number, name] : fatal_signals) {
        if (number == signal) write_crash_record(name);
    }
    // The handler has been reset, so this ends the process as soon as it returns.
    std::ignore = std::raise(signal);
}

/// A thread that has overflowed its stack has none left for a handler. Only the main thread gets a spare one.
void give_main_thread_a_spare_stack() {
    static std::array<char, std::size_t{64} * 1024> spare;
    const stack_t stack{.ss_sp = spare.data(), .ss_flags = 0, .ss_size = spare.size()};
    if (gettid() == getpid()) sigaltstack(&stack, nullptr);
}

}  // namespace

void install_crash_handlers() {
    // The first walk of a stack loads the unwinder, which a handler may not do.
    std::ignore = capture_stack();
    give_main_thread_a_spare_stack();

    struct sigaction action{};
    action.sa_handler = on_fatal_signal;
    action.sa_flags = SA_ONSTACK | static_cast<int>(SA_RESETHAND);
    for (const auto& [number, name] : fatal_signals) sigaction(number, &action, nullptr);
}

RawStack capture_stack() {
    RawStack stack;
    stack.size = static_cast<std::size_t>(backtrace(stack.frames.data(), static_cast<int>(stack.frames.size())));
    return stack;
}

void write_pieces(const std::filesystem::path& file, std::span<const std::string_view> pieces) {
    const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (descriptor == -1) return;
    for (const auto piece : pieces) {
        if (std::cmp_not_equal(write(descriptor, piece.data(), piece.size()), piece.size())) break;
    }
    close(descriptor);
}

/// Every `throw` calls the runtime's function of this name. By the time an exception is caught its stack is gone, so
/// this one stands in front of the runtime's and notes it.
[[noreturn]] void noting_throw(void* exception, void* type, void (*destroy)(void*)) __asm__("__cxa_throw");

void noting_throw(void* exception, void* type, void (*destroy)(void*)) {
    static const auto runtime_throw = reinterpret_cast<decltype(&noting_throw)>(dlsym(RTLD_NEXT, "__cxa_throw"));
    note_throw();
    runtime_throw(exception, type, destroy);
    std::abort();
}

}  // namespace tessolar::os

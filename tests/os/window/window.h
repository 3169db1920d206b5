#pragma once

// A small program with one window, for the tests of the window system. It prints each key that reaches the window, as
// "+ctrl" and "-ctrl", and plays the user: it carries out each line of its input and then prints "done".

#include <functional>
#include <string>

namespace tessolar::test {

/// Thread-safe.
void print_line(const std::string& line);

/// Starts a thread that hands each line of the input to `obey`: "minimise", "hold" (Shift) or "release".
void obey_input(std::function<void(const std::string& order)> obey);

/// Opens the window, prints "ready", and never returns.
[[noreturn]] void run_window(int side);

}  // namespace tessolar::test

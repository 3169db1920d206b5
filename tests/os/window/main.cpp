/*
 * Runs the window program: takes the window's side from the command line and provides the
 * line-based talk with the test.
 */
#include <cstdio>
#include <iostream>
#include <thread>

#include "base/text.h"
#include "os/window/window.h"

namespace tessolar::test {

void print_line(const std::string& line) {
    // Written in one call, newline included, so that lines from two threads do not mix.
    std::fputs((line + '\n').c_str(), stdout);
    std::fflush(stdout);
}

void obey_input(std::function<void(const std::string& order)> obey) {
    std::thread([obey = std::move(obey)] {
        for (std::string order; std::getline(std::cin, order);) {
            obey(order);
            print_line("done");
        }
    }).detach();
}

}  // namespace tessolar::test

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    // An argument that is not a number gives a side of 100.
    tessolar::test::run_window(tessolar::parse_number<int>(argv[1]).value_or(100));
}

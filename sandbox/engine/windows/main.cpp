/*
 * Hands the arguments after the program's name to the engine's `run` as UTF-8 and returns its
 * result as the exit code.
 */
#include <filesystem>
#include <iostream>
#include <span>

#include "sandbox/engine/commands.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (const auto* wide : std::span(argv + 1, argv + argc)) {
        const auto utf8 = std::filesystem::path(wide).u8string();
        arguments.emplace_back(utf8.begin(), utf8.end());
    }
    return tessolar::sandbox::engine::run(arguments, std::cin, std::cout);
}

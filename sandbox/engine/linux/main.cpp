/*
 * Hands run the arguments without the program's name.
 */
#include <iostream>

#include "sandbox/engine/commands.h"

int main(int argc, char** argv) {
    return tessolar::sandbox::engine::run({argv + 1, argv + argc}, std::cin, std::cout);
}

/*
 * Runs the Qt program with the built-in configuration and returns its exit code.
 */
#include "config/config.h"
#include "qt/run.h"

int main(int argc, char** argv) {
    return tessolar::qt::run(tessolar::config::built_in_config(), argc, argv);
}

// Stands in for an installer: it leaves "installed.txt" beside itself, holding the arguments that it was given.

#include <span>

#include "base/text.h"
#include "os/atomic_write.h"
#include "os/environment.h"

int main(int argc, char** argv) {
    using namespace tessolar;
    const auto arguments = os::launch_arguments(argc, argv);
    const auto program = os::program_path();
    if (!program) return 1;
    const auto note = program->parent_path() / "installed.txt";
    return os::write_json_atomic(note, join(std::span(arguments).subspan(1), " ")) ? 0 : 1;
}

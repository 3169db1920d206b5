/*
 * Finds and reads the text file that describes a computer, going up from a given file's folder.
 * Without one, the computer lacks nothing.
 */
#include "sandbox/engine/computer.h"

#include <sstream>

#include "sandbox/common/files.h"
#include "sandbox/engine/set.h"

namespace tessolar::sandbox::engine {
namespace {

Computer read_computer(const std::filesystem::path& file) {
    Computer computer;
    std::istringstream text(read_file(file));
    for (Line line; std::getline(text, line.text);) {
        if (line.keyword() != "lacks") continue;
        // What follows "lacks" is read as a line of its own; any keyword but "pack" means a
        // plugin.
        const Line thing{std::string(line.rest())};
        (thing.keyword() == "pack" ? computer.lacking_packs : computer.lacking_plugins).emplace(thing.rest());
    }
    return computer;
}

}  // namespace

Computer computer_that_holds(const std::filesystem::path& file) {
    // For /a/b.json this looks in /a and then in /, where no relative part is left.
    for (auto folder = std::filesystem::absolute(file); folder.has_relative_path();) {
        folder = folder.parent_path();
        const auto description = folder / "sandbox-computer.txt";
        if (std::filesystem::is_regular_file(description)) return read_computer(description);
    }
    return {};
}

}  // namespace tessolar::sandbox::engine

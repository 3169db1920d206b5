/*
 * Sorts a command's words into named options and plain arguments, then hands them out. Taking one
 * removes it, so what remains at the end is what the command did not ask for.
 */
#include "sandbox/engine/arguments.h"

#include <stdexcept>
#include <utility>

#include "sandbox/common/files.h"

namespace tessolar::sandbox::engine {

Arguments::Arguments(std::span<const std::string> words) {
    while (!words.empty()) {
        // An option needs a word after it, which becomes its value whatever it looks like. A last
        // word such as "--out" therefore counts as plain.
        const bool is_option = words[0].starts_with("--") && words.size() > 1;
        if (is_option) {
            options_.emplace(words[0], words[1]);
        } else {
            plain_.push_back(words[0]);
        }
        words = words.subspan(is_option ? 2 : 1);
    }
}

std::string Arguments::text(const std::string& option) {
    // extract removes the entry, so a second request for the same option throws.
    auto taken = options_.extract(option);
    if (!taken) throw std::invalid_argument(option + " is missing");
    return std::move(taken.mapped());
}

std::filesystem::path Arguments::path(const std::string& option) {
    return from_utf8(text(option));
}

std::filesystem::path Arguments::next_path() {
    if (plain_.empty()) throw std::invalid_argument("a path is missing");
    auto path = from_utf8(plain_.front());
    plain_.erase(plain_.begin());
    return path;
}

void Arguments::check_all_taken() const {
    if (!options_.empty()) throw std::invalid_argument("unknown option " + options_.begin()->first);
    if (!plain_.empty()) throw std::invalid_argument("unexpected argument " + plain_.front());
}

}  // namespace tessolar::sandbox::engine

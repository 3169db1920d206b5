#include "os/temporary.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <optional>
#include <tuple>

#include "base/format.h"
#include "base/path.h"
#include "base/random.h"
#include "base/text.h"
#include "os/environment.h"
#include "os/file_system.h"

namespace tessolar::os {
namespace {

constexpr std::array temporary_endings{std::string_view(".tmp"), std::string_view(".part")};

// Names are made for a whole program, since two modules, or two computers of one test, may write one file. The
// process id keeps them apart from another program's, and tells the leftovers of one that has ended.
std::atomic<std::uint64_t> next_number = 0;
std::atomic<int> fixed_names = 0;

void discard_file(const Path& path) {
    std::ignore = remove_file(path);
}

std::optional<std::uint64_t> hex_number(std::string_view digits) {
    if (digits.empty() || !std::ranges::all_of(digits, is_hex_digit)) return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

/// The process id in a name that `temporary_beside` made: "~", the id, "-", the number, the ending.
std::optional<std::uint64_t> writer_of(std::string_view name) {
    const auto ending = std::ranges::find_if(temporary_endings, [&](auto end) { return name.ends_with(end); });
    if (ending == temporary_endings.end()) return std::nullopt;
    name.remove_suffix(ending->size());

    const auto mark = name.rfind('~');
    const auto dash = name.rfind('-');
    if (mark == std::string_view::npos || dash == std::string_view::npos || dash < mark) return std::nullopt;
    if (!hex_number(name.substr(dash + 1))) return std::nullopt;
    return hex_number(name.substr(mark + 1, dash - mark - 1));
}

}  // namespace

Path with_suffix(Path path, std::string_view suffix) {
    path += to_path(suffix);
    return path;
}

void discard(const Path& path) {
    std::ignore = remove_tree(path);
}

// Each write has a name of its own rather than the target's name with ".tmp" appended: two writers of one file would
// otherwise empty each other's unfinished file, and one of them could move the other's half into place.
Path temporary_beside(const Path& target, std::string_view ending) {
    if (fixed_names > 0) return with_suffix(target, formatted("~test{}", ending));
    return with_suffix(target, formatted("~{:x}-{:x}{}", process_id(), next_number++, ending));
}

void remove_leftovers(const Path& folder) {
    std::ignore = for_each_in_folder(folder, [](const FolderEntry& entry) {
        const auto writer = writer_of(entry.name);
        if (entry.kind == FileKind::file && writer && *writer != process_id()) discard_file(entry.path);
    });
}

FixedTemporaryNames::FixedTemporaryNames() {
    ++fixed_names;
}

FixedTemporaryNames::~FixedTemporaryNames() {
    --fixed_names;
}

Temporary Temporary::file(Path path) {
    return {std::move(path), discard_file};
}

Result<Temporary, Error> Temporary::new_file_in(const Path& folder, std::string_view stem, std::string_view ending) {
    TRY(create_folders(folder));
    return file(folder / to_path(formatted("{}-{}{}", stem, random_id(), ending)));
}

Temporary Temporary::folder(Path path) {
    return {std::move(path), discard};
}

Temporary::~Temporary() {
    if (remove_ != nullptr) remove_(path_);
}

}  // namespace tessolar::os

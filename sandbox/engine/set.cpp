/*
 * Reads a set's text into blocks of lines and writes it back, keeping the layout. `parse_set`
 * starts with a block for the settings and opens another at each heading, while a file that does
 * not begin with "Live " becomes one opaque block. Lines keep their full text, and `keyword` and
 * `rest` work out their views of it on each call. `meaning` reduces a block to what counts as its
 * content, and `fingerprint` hashes that.
 */
#include "sandbox/engine/set.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "sandbox/common/crypto.h"
#include "sandbox/common/files.h"

namespace tessolar::sandbox::engine {
namespace {

// The carriage return is among them because `std::getline` leaves it at the end of a line in a
// file with Windows line ends.
constexpr std::string_view blanks = " \t\r";

// The single `Line` holds all the bytes, line breaks included.
Set opaque_set(std::string bytes, std::string live_version) {
    return {.live_version = std::move(live_version), .blocks = {{.kind = "whole", .lines = {{std::move(bytes)}}}}};
}

bool is_heading(const Line& line) {
    return line.keyword() == "track" || line.keyword() == "return" || line.keyword() == "scene";
}

// Opens the block without its heading line, which `parse_set` adds right after.
void begin_block(Set& set, const Line& heading) {
    Block block{.kind = std::string(heading.keyword()), .name = std::string(heading.rest())};
    if (set.find(block.id()) != nullptr) throw std::runtime_error("the set has " + block.id() + " twice");

    auto& before = set.blocks.back().lines;
    // Blank lines above a heading move to the block that it opens. The loop needs no check for an
    // empty list, as the first block has its "Live" line and later ones have their heading.
    for (; before.back().keyword().empty(); before.pop_back()) block.lines.push_back(before.back());
    // This comes after the loop because it may move the blocks in memory, which would leave
    // `before` dangling.
    set.blocks.push_back(std::move(block));
}

Set parse_set(const std::string& bytes) {
    if (!bytes.starts_with("Live ")) return opaque_set(bytes, "12.1");
    Set set{.blocks = {{.kind = "set"}}};
    std::istringstream text(bytes);
    for (Line line; std::getline(text, line.text);) {
        if (is_heading(line)) begin_block(set, line);
        set.blocks.back().lines.push_back(line);
    }
    // The first line starts with "Live ", so "Live 12.1.5" gives "12.1.5".
    set.live_version = set.blocks.front().lines.front().rest();
    return set;
}

}  // namespace

// The result is a view into the caller's text. For text of nothing but blanks the first step
// empties the view, and `npos + 1` then wraps to 0.
std::string_view trimmed(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
    return text.substr(0, text.find_last_not_of(blanks) + 1);
}

std::string_view Line::keyword() const {
    const auto words = trimmed(text);
    return words.substr(0, words.find_first_of(blanks));
}

std::string_view Line::rest() const {
    return trimmed(trimmed(text).substr(keyword().size()));
}

// The new text is complete before it is assigned, so `rest` may be a view into this same line.
void Line::set_rest(std::string_view rest) {
    text = text.substr(0, text.find_first_not_of(blanks) + keyword().size()) + ' ' + std::string(rest);
}

std::string Block::id() const {
    return name.empty() ? kind : kind + ':' + name;
}

std::string Block::title() const {
    return kind == "whole" ? "the set" : kind == "set" ? "the settings" : name;
}

// The heading counts as content too, so renaming a track changes its meaning.
std::string Block::meaning() const {
    if (kind == "whole") return lines.front().text;
    std::string meaning;
    for (const auto& line : lines) {
        if (line.keyword().empty() || line.keyword() == "Live") continue;
        auto rest = line.rest();
        // "Samples/Kick.wav" becomes "Kick.wav". Without a separator `npos + 1` is 0 and the name
        // stays whole.
        if (line.keyword() == "file") rest.remove_prefix(rest.find_last_of("/\\") + 1);
        meaning.append(line.keyword()).append(" ").append(rest).append("\n");
    }
    return meaning;
}

// Needs at least one block, which both ways of building a set in `parse_set` provide.
bool Set::is_opaque() const {
    return blocks.front().kind == "whole";
}

// Cuts before the second dot: "12.1.5" gives "12.1". With fewer dots the whole version is
// returned.
std::string Set::live_minor() const {
    return live_version.substr(0, live_version.find('.', live_version.find('.') + 1));
}

std::string Set::fingerprint() const {
    Sha256 hash;
    // `meaning` skips the "Live" line, so the version goes in here: 12.1.5 and 12.1.6 hash alike,
    // 12.1 and 12.2 do not.
    hash.add(live_minor() + '\n');
    for (const auto& block : blocks) hash.add(block.meaning());
    return hash.finish();
}

std::string Set::bytes() const {
    if (is_opaque()) return blocks.front().meaning();
    std::string bytes;
    for (const auto& block : blocks) {
        for (const auto& line : block.lines) bytes += line.text + '\n';
    }
    return bytes;
}

Set Set::as_opaque() const {
    return opaque_set(bytes(), live_version);
}

// The pointer leads into `blocks` and is valid until blocks are added or removed.
const Block* Set::find(std::string_view id) const {
    const auto found = std::ranges::find(blocks, id, &Block::id);
    return found == blocks.end() ? nullptr : &*found;
}

Block* Set::find(std::string_view id) {
    const auto found = std::ranges::find(blocks, id, &Block::id);
    return found == blocks.end() ? nullptr : &*found;
}

Set read_set(const std::filesystem::path& file) {
    return parse_set(read_file(file));
}

}  // namespace tessolar::sandbox::engine

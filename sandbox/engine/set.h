#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The stand-in engine's set format; sandbox/README.md describes it.

namespace tessolar::sandbox::engine {

/// One line as it stands in the file, read as a keyword and the rest.
struct Line {
    std::string text;

    [[nodiscard]] std::string_view keyword() const;
    [[nodiscard]] std::string_view rest() const;
    /// Keeps the indentation and the keyword.
    void set_rest(std::string_view rest);
};

/// A track, return or scene with its lines, the set's own settings, or all of an opaque set.
struct Block {
    std::string kind;
    std::string name;
    std::vector<Line> lines;  ///< With the blank lines before it and its heading, so that its layout survives.

    /// Such as "track:Lead".
    [[nodiscard]] std::string id() const;
    /// What a person calls it.
    [[nodiscard]] std::string title() const;
    [[nodiscard]] bool is_track() const { return kind == "track" || kind == "return"; }
    /// Leaves out the layout, the Live version and the folders of files, so that packing does not change it.
    [[nodiscard]] std::string meaning() const;
};

struct Set {
    std::string live_version;
    std::vector<Block> blocks;

    [[nodiscard]] bool is_opaque() const;
    /// The major and minor numbers of the Live version.
    [[nodiscard]] std::string live_minor() const;
    [[nodiscard]] std::string fingerprint() const;
    [[nodiscard]] std::string bytes() const;
    /// The same bytes, as one block.
    [[nodiscard]] Set as_opaque() const;

    /// Null when there is none.
    [[nodiscard]] const Block* find(std::string_view id) const;
    Block* find(std::string_view id);
};

/// Throws when the file cannot be read, or two blocks have one id.
Set read_set(const std::filesystem::path& file);

std::string_view trimmed(std::string_view text);

}  // namespace tessolar::sandbox::engine

/*
 * Registers a program to start at login by keeping a `.desktop` file in the `autostart` folder of
 * the configuration. Nothing is cached: presence is read from the file each time, so a change made
 * there by the desktop counts. A missing file is a normal state, which means not present when
 * asked and success when removed.
 */
#include "os/login_entry.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/path.h"
#include "base/text.h"
#include "base/unicode.h"
#include "os/atomic_write.h"
#include "os/file.h"
#include "os/file_system.h"

namespace tessolar::os {

namespace {

/// A program's path as a word of an Exec line, which is unescaped twice: as a value, then as a quoted argument.
Result<std::string> exec_word(const Path& program) {
    const std::string& path = program.native();
    // A line break in the path would end the Exec line early, so control characters are refused,
    // not escaped.
    if (path.empty() || !is_utf8(path) || std::ranges::any_of(to_characters(path), is_control)) {
        return fail("The program's path cannot be registered.");
    }
    std::string word;
    for (const char c : path) {
        // One backslash becomes four: the first unescaping leaves two, the second one. Likewise
        // `a$b` is written with two backslashes before the `$`, the first pass leaves one, and the
        // second leaves `a$b`.
        if (c == '\\') word += R"(\\\)";
        if (c == '"' || c == '`' || c == '$') word += R"(\\)";
        // A single `%` would start a field code; `%%` stands for the character itself.
        if (c == '%') word += '%';
        word += c;
    }
    return '"' + word + '"';
}

/// How the desktops' lists of start-up programs switch an entry off.
bool disables_entry(std::string_view line) {
    const auto setting = replace_all(trim(line), " ", "");
    return setting == "Hidden=true" || setting == "X-GNOME-Autostart-enabled=false";
}

class AutostartFile final : public LoginEntry {
public:
    AutostartFile(LoginCommand command, const Path& config_home)
        : command_(std::move(command)), file_(config_home / "autostart" / to_path(command_.name + ".desktop")) {}

    Result<bool> login_entry_present() override {
        const auto text = read_file(file_);
        // The entry is present unless some line switches it off; spaces do not matter, so `Hidden
        // = true` does too.
        if (text) return std::ranges::none_of(split(*text, '\n'), disables_entry);
        if (text.error().missing()) return false;
        return fail(text.error().text);
    }

    Result<> write_login_entry() override {
        TRY_ASSIGN(const auto program, exec_word(command_.program));
        // The whole text is replaced, so a line that had switched the entry off is gone
        // afterwards.
        return write_json_atomic(file_, formatted("[Desktop Entry]\nType=Application\nName={}\nExec={} {}\n",
                                                  command_.name, program, command_.argument));
    }

    Result<> remove_login_entry() override {
        const auto removed = remove_file(file_);
        if (!removed && !removed.error().missing()) return fail(removed.error().text);
        return {};
    }

private:
    // Must stay declared before `file_`, whose initialiser reads the name from here after the
    // parameter has been moved from.
    LoginCommand command_;
    Path file_;
};

}  // namespace

std::unique_ptr<LoginEntry> system_login_entry(LoginCommand command, const std::filesystem::path& config_home) {
    return std::make_unique<AutostartFile>(std::move(command), config_home);
}

}  // namespace tessolar::os

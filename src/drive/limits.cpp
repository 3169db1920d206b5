/*
 * Finds refused uploads in the output of rclone and tells the user about them. Each line goes
 * through parse_limit_line, which needs both a file name and a known status at the end of the
 * line, and gives nothing otherwise. LimitReader puts a match in the tray and, for the first of
 * its kind in a run, opens a message box on a thread of its own.
 */
#include "drive/limits.h"

#include "base/format.h"
#include "base/unicode.h"
#include "config/config.h"

namespace tessolar::drive {

namespace {

using enum LimitNotice::Kind;
constexpr auto nowhere = std::string_view::npos;

/// The file of a line like "DATE ERROR : folder/file: what happened"; empty for any other line.
std::string_view failed_file(std::string_view line) {
    constexpr std::string_view level = " ERROR : ";
    const auto level_at = line.find(level);
    if (level_at == nowhere) return {};

    const auto rest = line.substr(level_at + level.size());
    const auto path_end = rest.find(": ");
    // Lines about a whole attempt name no file. From "Attempt 1/3 failed: ..." the code below
    // would take "3 failed" as the name.
    if (rest.starts_with("Attempt ") || path_end == nowhere) return {};

    const auto path = rest.substr(0, path_end);
    // For "docs/a.txt" this gives "a.txt". Without a slash rfind gives npos, and npos + 1 wraps to
    // 0, which keeps the whole path.
    return trim(path.substr(path.rfind('/') + 1));
}

/// The service's sentence in a refusal with status 413; empty when the line is none or has none.
std::string_view size_limit_in(std::string_view line) {
    for (const std::string_view status : {": 413 Request Entity Too Large", ": 413 Payload Too Large", ": 413"}) {
        if (!line.ends_with(status)) continue;
        // The status is cut off first, so that the sentence shown to the user ends before it.
        line.remove_suffix(status.size());
        const auto start = line.find("One file can be");
        return start == nowhere ? "" : trim(line.substr(start));
    }
    return {};
}

std::string tray_text(const LimitNotice& notice) {
    if (notice.kind == too_large) return formatted("Too large to upload: {}", notice.file);
    return formatted("Storage full: {} was not uploaded", notice.file);
}

std::string dialog_text(const LimitNotice& notice) {
    if (notice.kind == too_large) return formatted("{} was not uploaded. {}", notice.file, notice.detail);
    return formatted(
        "Your Tessolar storage is full. {} was not uploaded. Open Tessolar to make room or to get more storage.",
        notice.file);
}

void show_limit_dialog(desktop::Dialogs& dialogs, desktop::Pages& pages, const LimitNotice& notice) {
    const desktop::Message message{.title = std::string(config::app_name),
                                   .text = dialog_text(notice),
                                   .accept_label = "Open Tessolar",
                                   .cancel_label = "Close"};
    if (dialogs.show_message(message)) pages.show_app_page();
}

}  // namespace

std::optional<LimitNotice> parse_limit_line(std::string_view line) {
    // The statuses are matched at the very end of the line, so a trailing line break would hide
    // them.
    line = trim_end(line);
    const std::string file(failed_file(line));
    if (file.empty()) return std::nullopt;
    if (line.ends_with(": 507 Insufficient Storage")) return LimitNotice{storage_full, file};

    const std::string detail(size_limit_in(line));
    if (detail.empty()) return std::nullopt;
    return LimitNotice{too_large, file, detail};
}

void LimitReader::operator()(std::string_view line) {
    const auto notice = parse_limit_line(line);
    if (!notice) return;
    // The tray is set before the check for repeats, so it names the latest file even when no box
    // opens.
    tray.set_tray_notice(tray_text(*notice));
    if (!shown.insert(notice->kind).second) return;
    // The box waits for the user's choice, and the reading of the output must not wait with it.
    // The lambda refers to the dialogs and pages themselves and copies the notice, so it does not
    // depend on this reader staying alive.
    threads.spawn("drive limit dialog", [&dialogs = dialogs, &pages = pages, notice = *notice] {
        show_limit_dialog(dialogs, pages, notice);
    });
}

}  // namespace tessolar::drive

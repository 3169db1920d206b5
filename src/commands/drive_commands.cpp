/*
 * Connects the page to the drive: which letters are free, mounting at a location, dismounting and
 * opening the folder. `choose_location` reserves nothing, so a letter that it lists may be taken
 * by the time `mount` runs.
 */
#include "commands/drive_commands.h"

#include <string>
#include <vector>

#include "drive/actions.h"
#include "drive/location.h"
#include "json/record.h"

namespace tessolar::commands {

namespace {

struct DriveLocation {
    std::string kind = "letters";
    std::vector<std::string> letters;
};
constexpr auto describe(json::Tag<DriveLocation>) {
    return json::record("DriveLocation", json::required("kind", &DriveLocation::kind),
                        json::required("letters", &DriveLocation::letters));
}

DriveLocation choose_location(const os::DriveLetters& letters) {
    DriveLocation choice;
    // The arguments build a string of one character: free letters T and Z give ["T", "Z"]. With
    // none free the list is empty, and `kind` still says "letters".
    for (const char letter : drive::free_drive_letters(letters)) choice.letters.emplace_back(1, letter);
    return choice;
}

}  // namespace

// The lambdas refer to the caller's drive, which has to outlive the table's use.
void add_drive_commands(Table& table, drive::Drive& drive) {
    table.add("choose_location", on_pool, takes(), [&drive] { return choose_location(drive.letters); });
    table.add("mount", on_pool, takes(text("location")),
              [&drive](const std::string& location) { return mount_at_location(drive, location); });
    table.add("dismount", on_pool, takes(), [&drive] { return dismount_drive(drive); });
    table.add("open_folder", on_main, takes(), [&drive] { return open_drive_folder(drive); });
}

}  // namespace tessolar::commands

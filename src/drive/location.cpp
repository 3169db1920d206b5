/*
 * Turns the location text into a drive letter and finds out which letters are free.
 */
#include "drive/location.h"

#include "base/text.h"
#include "base/unicode.h"
#include "settings/settings.h"

namespace tessolar::drive {

Result<char> drive_letter_of(std::string_view location) {
    const auto text = trim(location);
    // The size is tested first, so that text[0] and text[1] exist. " p: " passes and gives 'P',
    // while "P" and "P:\" are refused.
    if (text.size() != 2 || !is_ascii_letter(text[0]) || text[1] != ':') {
        return fail("{} is not a valid location.", text);
    }
    return to_ascii_upper(text).front();
}

Result<char> check_mount_target(const os::DriveLetters& letters, std::string_view location) {
    TRY_ASSIGN(const char letter, drive_letter_of(location));
    if (letters.in_use(letter)) return fail("Drive letter {}: is in use. Choose another letter.", letter);
    return letter;
}

std::string free_drive_letters(const os::DriveLetters& letters) {
    std::string free;
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if (letters.in_use(letter)) continue;
        // With D, E and F free and F the default, the string grows from "D" to "DE" to "FDE".
        free.insert(letter == settings::default_location.front() ? free.begin() : free.end(), letter);
    }
    return free;
}

}  // namespace tessolar::drive

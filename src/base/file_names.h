#pragma once

#include <string>
#include <string_view>

/// What Windows does with the name of a file or folder: the one rule that every name this program writes obeys.
namespace tessolar {

/// A control character, or one of <>:"/\|?*, which Windows refuses in a name.
bool is_unsafe_in_file_name(char32_t character);

/// Whether Windows opens a device for `name`: the part before the first dot, less the spaces at its end and in any
/// ASCII case, is CON, PRN, AUX, NUL, CONIN$, CONOUT$, or COM or LPT followed by a digit, "¹", "²" or "³".
bool names_device(std::string_view name);

/// Whether Windows keeps `name` as it stands, as a file or folder of its own. It refuses one that is empty, "." or
/// "..", is not UTF-8, holds a character that `is_unsafe_in_file_name`, ends in "." or " " (which Windows drops, so
/// that two names would be one file), or names a device.
bool is_safe_file_name(std::string_view name);

/// `name` with "-" right after the name of the device that it names, if it does: "con.als" gives "con-.als".
std::string without_device_name(std::string_view name);

}  // namespace tessolar

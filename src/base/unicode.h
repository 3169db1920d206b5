#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 text as characters (Unicode scalar values). Bytes that are not UTF-8 count as U+FFFD.

namespace tessolar {

bool is_white_space(char32_t character);
bool is_alphabetic(char32_t character);
bool is_numeric(char32_t character);
/// U+0000 to U+001F and U+007F to U+009F.
bool is_control(char32_t character);

bool is_utf8(std::string_view bytes);
/// The bytes with U+FFFD in place of every sequence that is not UTF-8.
std::string to_valid_utf8(std::string_view bytes);

std::u32string to_characters(std::string_view text);
std::string from_characters(std::u32string_view characters);
void append_character(std::string& text, char32_t character);

std::u16string to_utf16(std::string_view text);
std::string from_utf16(std::u16string_view units);

/// Full lower-casing, which may change the number of characters.
std::string to_lower(std::string_view text);

using CharacterTest = bool (*)(char32_t);

/// The text without white space, or whatever `unwanted` accepts, at its start, at its end, or at both.
std::string_view trim_start(std::string_view text, CharacterTest unwanted = is_white_space);
std::string_view trim_end(std::string_view text, CharacterTest unwanted = is_white_space);
std::string_view trim(std::string_view text, CharacterTest unwanted = is_white_space);

std::size_t count_characters(std::string_view text);
std::string_view first_characters(std::string_view text, std::size_t count);

/// The text cut to at most `count` characters, the last of which is "…" when anything was cut.
std::string truncate_text(std::string_view text, std::size_t count);

}  // namespace tessolar

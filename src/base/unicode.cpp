/*
 * Classifies, converts, lowers, trims and counts Unicode text with libunistring. Reading UTF-8
 * mostly goes through `take_character`, which shortens a view from the front, and writing it
 * through `append_character`; both put U+FFFD in place of what is malformed. A character here is
 * one code point, so a letter with a separate combining accent counts as two.
 */
#include "base/unicode.h"

#include <unicase.h>
#include <unictype.h>
#include <unistr.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

#include "base/text.h"

namespace tessolar {
namespace {

constexpr char32_t replacement = 0xFFFD;

const std::uint8_t* bytes_of(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

/// Removes the first character from a text that is not empty.
char32_t take_character(std::string_view& text) {
    ucs4_t character = 0;
    // The library answers how many bytes it read. That is at least one even for malformed input,
    // so loops that call this come to an end.
    text.remove_prefix(static_cast<std::size_t>(u8_mbtouc(&character, bytes_of(text), text.size())));
    return character;
}

bool is_ascii(char byte) {
    // Where `char` is signed, a byte such as 0xC3 is negative and would pass for ASCII without the
    // cast.
    return static_cast<unsigned char>(byte) < 0x80;
}

/// Removes the bytes that pass the test from the start of a text.
std::string_view take_while(std::string_view& text, auto passes) {
    const std::string_view taken(text.begin(), std::ranges::find_if_not(text, passes));
    text.remove_prefix(taken.size());
    return taken;
}

std::string lowered_by_library(std::string_view text) {
    if (text.empty()) return {};
    std::size_t length = 0;
    // The nulls ask for no language's special rules, no normalisation and no buffer of ours. The
    // library therefore allocates the result, which `free` must release, and whose length may
    // differ from the input's.
    const std::unique_ptr<std::uint8_t, void (*)(void*)> lowered(
        u8_tolower(bytes_of(text), text.size(), nullptr, nullptr, nullptr, &length), std::free);
    if (!lowered) throw std::bad_alloc();
    return {lowered.get(), lowered.get() + length};
}

}  // namespace

bool is_white_space(char32_t character) {
    return uc_is_property_white_space(character);
}

bool is_alphabetic(char32_t character) {
    return uc_is_property_alphabetic(character);
}

bool is_numeric(char32_t character) {
    // The mask covers every kind of number, so "Ⅷ" and "½" pass as well as decimal digits.
    return uc_is_general_category_withtable(character, UC_CATEGORY_MASK_N);
}

bool is_control(char32_t character) {
    return character <= 0x1F || (character >= 0x7F && character <= 0x9F);
}

bool is_utf8(std::string_view bytes) {
    // `u8_check` answers null for valid text, and otherwise points at the first bad unit.
    return bytes.empty() || u8_check(bytes_of(bytes), bytes.size()) == nullptr;
}

std::string to_valid_utf8(std::string_view bytes) {
    // Only malformed text takes the way through characters, which turns its bad bytes into U+FFFD.
    return is_utf8(bytes) ? std::string(bytes) : from_characters(to_characters(bytes));
}

std::u32string to_characters(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += take_character(text);
    return characters;
}

std::string from_characters(std::u32string_view characters) {
    std::string text;
    for (const auto character : characters) append_character(text, character);
    return text;
}

void append_character(std::string& text, char32_t character) {
    std::array<std::uint8_t, 4> bytes{};
    auto length = u8_uctomb(bytes.data(), character, bytes.size());
    // A surrogate or a value above U+10FFFF has no UTF-8 form and gives a negative length.
    if (length < 0) length = u8_uctomb(bytes.data(), replacement, bytes.size());
    text.append(bytes.begin(), bytes.begin() + length);
}

std::u16string to_utf16(std::string_view text) {
    std::u16string units;
    while (!text.empty()) {
        // Characters above U+FFFF take two units: U+1F600 becomes D83D DE00.
        std::array<std::uint16_t, 2> pair{};
        const auto length = u16_uctomb(pair.data(), take_character(text), pair.size());
        units.append(pair.begin(), pair.begin() + length);
    }
    return units;
}

std::string from_utf16(std::u16string_view units) {
    std::string text;
    while (!units.empty()) {
        ucs4_t character = 0;
        // A surrogate without its partner is read as U+FFFD, and the loop goes on behind it.
        const auto length = u16_mbtouc(&character, reinterpret_cast<const std::uint16_t*>(units.data()), units.size());
        units.remove_prefix(static_cast<std::size_t>(length));
        append_character(text, character);
    }
    return text;
}

// A sigma at the end of a word becomes "ς" and elsewhere "σ", so a text with "Σ" must reach the
// library whole.
std::string to_lower(std::string_view text) {
    // The capital sigma alone depends on its neighbours. Without one, ASCII can bypass the far slower library.
    if (text.contains("Σ")) return lowered_by_library(text);

    std::string lowered;
    lowered.reserve(text.size());
    while (!text.empty()) {
        // Runs of ASCII and of other bytes take turns: "AÉB" is lowered as "A", "É" and "B".
        // Either run may be empty, but not both. All bytes of a longer character are at least
        // 0x80, so no character is cut.
        const auto ascii = take_while(text, is_ascii);
        lowered.append(to_ascii_lower(ascii)).append(lowered_by_library(take_while(text, std::not_fn(is_ascii))));
    }
    return lowered;
}

std::string_view trim_start(std::string_view text, CharacterTest unwanted) {
    // `text` moves up only after the character just taken proved unwanted, so the first wanted one
    // stays.
    for (auto rest = text; !rest.empty() && unwanted(take_character(rest));) text = rest;
    return text;
}

std::string_view trim_end(std::string_view text, CharacterTest unwanted) {
    std::size_t kept = 0;
    for (auto rest = text; !rest.empty();) {
        // Reads forwards and remembers where the last wanted character ended. Trimming spaces from
        // " a b  " keeps 4 of its 6 bytes, the inner space included.
        if (!unwanted(take_character(rest))) kept = text.size() - rest.size();
    }
    return text.substr(0, kept);
}

std::string_view trim(std::string_view text, CharacterTest unwanted) {
    return trim_end(trim_start(text, unwanted), unwanted);
}

std::size_t count_characters(std::string_view text) {
    std::size_t count = 0;
    for (; !text.empty(); ++count) take_character(text);
    return count;
}

std::string_view first_characters(std::string_view text, std::size_t count) {
    auto rest = text;
    for (; count > 0 && !rest.empty(); --count) take_character(rest);
    // What was consumed is the length to keep, so the cut falls between characters; a shorter text
    // is returned whole.
    return text.substr(0, text.size() - rest.size());
}

std::string truncate_text(std::string_view text, std::size_t count) {
    if (first_characters(text, count).size() == text.size()) return std::string(text);
    // Without this, `count - 1` below would wrap around to a huge number and keep the whole text.
    if (count == 0) return {};
    // The ellipsis counts as one of the characters: "abcdef" cut to 4 gives "abc…".
    return std::string(first_characters(text, count - 1)) + "…";
}

}  // namespace tessolar

/*
 * Reads semantic versions and puts them in order. `parse` cuts the text from its end: first the
 * build, then the pre-release, and the three numbers remain. The build is checked but not kept, so
 * versions that differ in nothing else are equal.
 */
#include "updater/version.h"

#include <algorithm>
#include <utility>

#include "base/text.h"

namespace tessolar::updater {

namespace {

// True for an empty word, too; `is_word` is what refuses those.
bool is_number(std::string_view word) {
    return std::ranges::all_of(word, is_ascii_digit);
}

bool is_word(std::string_view word) {
    return !word.empty() && std::ranges::all_of(word, [](char c) { return is_ascii_alphanumeric(c) || c == '-'; });
}

bool is_word_without_leading_zero(std::string_view word) {
    // "0", "10" and "0a" pass; "01" does not.
    return is_word(word) && !(word.size() > 1 && word.front() == '0' && is_number(word));
}

/// Takes what follows the first `mark` off the text, as its words; none when there is no mark.
std::vector<std::string_view> take_words_after(char mark, std::string_view& text) {
    const auto at = text.find(mark);
    if (at == std::string_view::npos) return {};
    // For '-', "1.2.3-rc.1" leaves "1.2.3" in `text` and returns "rc" and "1".
    return split(std::exchange(text, text.substr(0, at)).substr(at + 1), '.');
}

/// Numbers of any length come by their value, and before all other words.
std::strong_ordering compare_words(const std::string& left, const std::string& right) {
    // The sides are swapped because false sorts before true, and the number has to come first.
    if (is_number(left) != is_number(right)) return is_number(right) <=> is_number(left);
    // Without leading zeros the longer number is the larger, so "9" comes before "10" and no
    // length can overflow.
    if (is_number(left) && left.size() != right.size()) return left.size() <=> right.size();
    return left <=> right;
}

}  // namespace

std::optional<Version> Version::parse(std::string_view text) {
    if (text.starts_with('v')) text.remove_prefix(1);
    // The build goes first because it may contain a '-': "1.2.3+a-b" has no pre-release.
    const auto build = take_words_after('+', text);
    const auto pre_release = take_words_after('-', text);
    const auto numbers = split(text, '.');

    Version version;
    if (numbers.size() != version.numbers_.size() || !std::ranges::all_of(build, is_word) ||
        !std::ranges::all_of(pre_release, is_word_without_leading_zero)) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        const auto number = parse_number<std::uint64_t>(numbers[index]);
        if (!number || !is_word_without_leading_zero(numbers[index])) return std::nullopt;
        version.numbers_[index] = *number;
    }
    version.pre_release_.assign(pre_release.begin(), pre_release.end());
    return version;
}

std::strong_ordering Version::operator<=>(const Version& other) const {
    if (numbers_ != other.numbers_) return numbers_ <=> other.numbers_;
    // A release comes after its pre-releases.
    if (pre_release_.empty() || other.pre_release_.empty()) return pre_release_.empty() <=> other.pre_release_.empty();
    // When one list begins with the whole other, the shorter comes first: "rc" before "rc.1", and
    // that before "rc.10".
    return std::lexicographical_compare_three_way(pre_release_.begin(), pre_release_.end(), other.pre_release_.begin(),
                                                  other.pre_release_.end(), compare_words);
}

}  // namespace tessolar::updater

/*
 * Turns the scanner's tokens into the reads that a destination asks for, and holds the grammar
 * between tokens: commas, colons, brackets and nesting. A destination fills itself through the
 * reader by opening a container, asking for an element or key, and reading that value before it
 * asks again. Containers are entered and left through two shared helpers, which keep the depth and
 * the flag that tells a first entry from a later one. Failures travel up without a position, and
 * the entry points at the end add it from where the scanner stopped.
 */
#include <utility>

#include "base/text.h"
#include "json/number.h"
#include "json/read.h"
#include "json/scanner.h"

namespace tessolar::json {
namespace {

constexpr std::size_t max_depth = 127;

constexpr std::string_view ends_before_value = "EOF while parsing a value";
constexpr std::string_view ends_in_list = "EOF while parsing a list";
constexpr std::string_view ends_in_object = "EOF while parsing an object";
constexpr std::string_view out_of_range = "number out of range";
constexpr std::string_view trailing_characters = "trailing characters";

bool begins_number(char byte) {
    return byte == '-' || is_ascii_digit(byte);
}

/// Reads straight from the bytes in one pass, and builds only what it is asked for.
class TextReader final : public Reader {
public:
    explicit TextReader(Scanner& scanner) : scanner_(scanner) {}

    Result<void> read_document(detail::Destination destination) {
        TRY(destination.fill(*this, destination.place));
        // Only white space may follow the document. With a text in pieces this look ahead also
        // asks for the next piece, which is how a break right after the value comes to light.
        if (scanner_.peek()) return scanner_.reject(trailing_characters);
        return {};
    }

    Result<bool> take_null() override {
        if (scanner_.peek() != 'n') return false;
        // No other value begins with `n`, so a wrong spelling is a failure here and not a plain
        // false.
        TRY(scanner_.take_word("null"));
        return true;
    }

    Result<std::string> take_string(std::string_view expected) override {
        if (scanner_.peek() != '"') return refuse(expected);
        TRY_ASSIGN(const auto text, scanner_.take_string());
        return std::string(text);
    }

    Result<Value> take_scalar(std::string_view expected) override {
        const auto first = scanner_.peek();
        if (!first) return scanner_.reject(ends_before_value);
        switch (*first) {
            // The empty container only tells `wrong_type` which kind was found; nothing of the
            // contents is read.
            case '[': return fail(wrong_type(Array{}, expected));
            case '{': return fail(wrong_type(Object{}, expected));
            case 'n': return take_word("null", nullptr);
            case 't': return take_word("true", true);
            case 'f': return take_word("false", false);
            case '"': return take_string(expected);
            default: return begins_number(*first) ? take_number() : scanner_.reject("expected value");
        }
    }

    Result<Uint128> take_uint128() override {
        if (scanner_.peek() == '-') return scanner_.reject(out_of_range);
        // Only an integer is taken. Of `12.5` the 12 is answered, and the `.` fails later, where a
        // comma, a closing bracket or the end is due.
        TRY_ASSIGN(const auto digits, scanner_.take_digits());
        if (const auto integer = Uint128::from_digits(digits)) return *integer;
        return fail(std::string(out_of_range));
    }

    Result<Value> take_value() override {
        const auto first = scanner_.peek();
        if (first == '[') return take_container<Array>();
        if (first == '{') return take_container<Object>();
        return take_scalar("a value");
    }

    /// Has no depth limit, and so must not recurse.
    Result<void> skip_value() override {
        // A stack with one byte for each container still open. For `[1,{"a":2}]` it grows to `[`
        // and then `[{`; after the 2, one call takes both closing brackets, which empties it and
        // ends the loop.
        std::string open_brackets;
        do {
            const auto first = scanner_.peek();
            if (first == '[' || first == '{') {
                open_brackets += *first;
                // This passes by the limit in `open`, yet counts the depth, since `next_entry`
                // counts down at each closing bracket.
                enter();
            } else {
                TRY(skip_scalar());
            }
            TRY(skip_to_next_value(open_brackets));
        } while (!open_brackets.empty());
        return {};
    }

    bool at_array() override { return scanner_.peek() == '['; }
    Result<void> open_array(std::string_view expected) override { return open('[', expected); }
    Result<void> open_object(std::string_view expected) override { return open('{', expected); }

    Result<bool> next_element() override { return next_entry(']', ends_in_list, "expected `,` or `]`"); }

    Result<void> close_array() override {
        // A comma before a surplus element is taken first, so the failure points at the element
        // itself.
        TRY_ASSIGN(const bool has_element, next_element());
        if (has_element) return scanner_.reject(trailing_characters);
        return {};
    }

    Result<std::optional<std::string_view>> next_key() override {
        TRY_ASSIGN(const bool has_member, next_member());
        if (!has_member) return std::nullopt;
        return scanner_.take_string();
    }

    Result<void> enter_member() override {
        const auto next = scanner_.peek();
        if (next != ':') return scanner_.reject(next ? "expected `:`" : ends_in_object);
        scanner_.advance();
        return {};
    }

private:
    /// The failure for a next value that is known to be of the wrong kind, or to be no value at all.
    std::unexpected<std::string> refuse(std::string_view expected) {
        // Taking the value shows its kind. If it is malformed or missing, that failure wins over
        // the one about the type.
        auto found = take_scalar(expected);
        return fail(found ? wrong_type(*found, expected) : std::move(found.error()));
    }

    Result<Value> take_word(std::string_view word, Value meaning) {
        TRY(scanner_.take_word(word));
        return meaning;
    }

    Result<Value> take_number() {
        TRY_ASSIGN(const auto text, scanner_.take_number());
        // The scanner has already checked the form, so a refusal here is put down to the range.
        if (auto number = number_from_text(text)) return std::move(*number);
        return fail(std::string(out_of_range));
    }

    template <class Container>
    Result<Value> take_container() {
        Container container;
        TRY(read_into(*this, container));
        return Value(std::move(container));
    }

    Result<void> open(char bracket, std::string_view expected) {
        if (scanner_.peek() != bracket) return refuse(expected);
        // Allows 127 containers inside one another and refuses the 128th, which bounds the
        // recursion of nested reads.
        if (depth_ == max_depth) return scanner_.reject("recursion limit exceeded");
        enter();
        return {};
    }

    void enter() {
        scanner_.advance();
        ++depth_;
        just_opened_ = true;
    }

    /// Moves to the next element or member, past its comma, or takes the closing bracket and answers false.
    Result<bool> next_entry(char closing_bracket, std::string_view ends_inside, std::string_view lacks_comma) {
        const bool is_first = std::exchange(just_opened_, false);
        const auto next = scanner_.peek();
        if (!next) return scanner_.reject(ends_inside);
        // The bracket is checked before the comma, so `[]` closes at once, while `[1,]` passes its
        // comma and fails at the second check. In `[,1]` the first entry is let through, and the
        // read of its value refuses the comma.
        if (next == closing_bracket) {
            scanner_.advance();
            --depth_;
            return false;
        }
        if (is_first) return true;
        if (next != ',') return scanner_.reject(lacks_comma);

        scanner_.advance();
        const auto after_comma = scanner_.peek();
        if (!after_comma) return scanner_.reject(ends_before_value);
        if (after_comma == closing_bracket) return scanner_.reject("trailing comma");
        return true;
    }

    /// Moves to the opening quote of the next key, or takes the closing brace and answers false.
    Result<bool> next_member() {
        TRY_ASSIGN(const bool has_member, next_entry('}', ends_in_object, "expected `,` or `}`"));
        if (has_member && scanner_.peek() != '"') return scanner_.reject("key must be a string");
        return has_member;
    }

    Result<void> skip_scalar() {
        // At the end of the text the zero byte matches neither case, and `take_scalar` then
        // reports the end.
        const char first = scanner_.peek().value_or('\0');
        if (first == '"') return scanner_.skip_string();
        if (begins_number(first)) {
            // The form is checked but not the range, as no number is built.
            TRY(scanner_.take_number());
        } else {
            TRY(take_scalar("a value"));
        }
        return {};
    }

    /// Closes those of the `open_brackets` that end here, and stops before the next value inside the others.
    Result<void> skip_to_next_value(std::string& open_brackets) {
        for (; !open_brackets.empty(); open_brackets.pop_back()) {
            const bool in_array = open_brackets.back() == '[';
            TRY_ASSIGN(const bool has_entry, in_array ? next_element() : next_member());
            // Going on pops the closed bracket, and the next turn looks for an entry in the
            // container around it.
            if (!has_entry) continue;
            if (in_array) return {};
            // `next_member` has stopped at the key's quote. Key and colon are passed here, so that
            // the caller finds a value next in either kind of container.
            TRY(scanner_.skip_string());
            return enter_member();
        }
        return {};
    }

    Scanner& scanner_;
    std::size_t depth_ = 0;
    bool just_opened_ = false;
};

}  // namespace

Result<void> detail::read_text(std::string_view text, Destination destination) {
    Scanner scanner(text);
    const auto outcome = TextReader(scanner).read_document(destination);
    // The scanner has not moved since the failure, so its place is still that of the offending
    // byte.
    if (!outcome) return fail(scanner.with_position(outcome.error()));
    return {};
}

// A text that was cut off may still look whole, so a broken-off text always fails, and names its own cause.
Result<void> detail::read_pieces(const Pieces& pieces, Destination destination) {
    Scanner scanner(pieces);
    const auto outcome = TextReader(scanner).read_document(destination);
    if (const auto& cause = scanner.broken_off()) return fail("the text broke off: {}", *cause);
    if (!outcome) return fail(scanner.with_position(outcome.error()));
    return {};
}

}  // namespace tessolar::json

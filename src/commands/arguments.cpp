/*
 * Turns one key of an invocation's JSON arguments into a typed value, and words a failure with the
 * key and the command. `decode_arguments` in the header calls it for one argument after another
 * until one fails.
 */
#include "commands/arguments.h"

#include "json/read.h"

namespace tessolar::commands {

namespace {

template <class T>
constexpr bool may_be_missing = false;
template <class T>
constexpr bool may_be_missing<std::optional<T>> = true;

template <class T>
Result<T> read_argument(const Invocation& invocation, std::string_view key) {
    // Only the optional types may lack their key. A `json::Value` must be present, though null
    // will do.
    if (!may_be_missing<T> && !invocation.arguments.contains(key)) {
        return fail("command {} missing required key {}", invocation.command, key);
    }
    return json::from_value<T>(invocation.arguments[key]);
}

}  // namespace

template <class T>
Result<> decode_argument(const Invocation& invocation, std::string_view key, T& value) {
    auto read = read_argument<T>(invocation, key);
    if (!read) return fail("invalid args `{}` for command `{}`: {}", key, invocation.command, read.error());
    value = *std::move(read);
    return {};
}

// The template's body is visible only here, so an argument type without a line below compiles in
// its callers but does not link.
template Result<> decode_argument(const Invocation&, std::string_view, std::string&);
template Result<> decode_argument(const Invocation&, std::string_view, bool&);
template Result<> decode_argument(const Invocation&, std::string_view, std::optional<std::string>&);
template Result<> decode_argument(const Invocation&, std::string_view, std::optional<bool>&);
template Result<> decode_argument(const Invocation&, std::string_view, json::Value&);

}  // namespace tessolar::commands

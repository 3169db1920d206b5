#pragma once

#include <string>
#include <variant>
#include <vector>

#include "base/result.h"
#include "json/reader.h"
#include "json/record.h"

namespace tessolar::engine {

struct Merged {
    std::vector<std::string> lines;  ///< Tell the user what was combined.

    bool operator==(const Merged&) const = default;
};
constexpr auto describe(json::Tag<Merged>) {
    return json::record("variant Merge::Merged", json::defaulted("lines", &Merged::lines));
}

struct NeedsChoice {
    json::Array conflicts;  ///< Passed on to the web application as they are.

    bool operator==(const NeedsChoice&) const = default;
};
constexpr auto describe(json::Tag<NeedsChoice>) {
    return json::record("variant Merge::NeedsChoice", json::required("conflicts", &NeedsChoice::conflicts));
}

/// The Live releases that saved the two sets.
struct VersionMismatch {
    std::string mine;
    std::string theirs;

    bool operator==(const VersionMismatch&) const = default;
};
constexpr auto describe(json::Tag<VersionMismatch>) {
    return json::record("variant Merge::VersionMismatch", json::required("mine", &VersionMismatch::mine),
                        json::required("theirs", &VersionMismatch::theirs));
}

/// The combined set did not pass the engine's check.
struct FailedCheck {
    std::vector<std::string> problems;

    bool operator==(const FailedCheck&) const = default;
};
constexpr auto describe(json::Tag<FailedCheck>) {
    return json::record("variant Merge::FailedCheck", json::defaulted("problems", &FailedCheck::problems));
}

struct Error {
    std::string message;

    bool operator==(const Error&) const = default;
};
constexpr auto describe(json::Tag<Error>) {
    return json::record("variant Merge::Error", json::required("message", &Error::message));
}

/// The outcome of a three-way merge. The answer's `status`, or the first element of its array form, says which it is.
using Merge = std::variant<Merged, NeedsChoice, VersionMismatch, FailedCheck, Error>;

/// Lets `json::from_value<Merge>` read it like any record.
Result<void> read_into(json::Reader& reader, Merge& merge);

}  // namespace tessolar::engine

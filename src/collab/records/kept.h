#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"

namespace tessolar::collab {

/// Lies beside a kept copy of a set.
struct Note {
    std::string why;  ///< "merge", "refresh", "go_back", "version" or "save".
    std::string set_name;

    bool operator==(const Note&) const = default;
};
constexpr auto describe(json::Tag<Note>) {
    return json::record("Note", json::required("why", &Note::why), json::required("setName", &Note::set_name));
}

/// A kept copy as the web application lists it.
struct KeptEntry {
    std::string id;  ///< Its stamp.
    std::string when;
    std::string why;
    std::string set_name;
    std::uint64_t bytes = 0;
    /// The project's files that were kept with the set, by their paths in the project.
    std::optional<std::vector<std::string>> files;

    bool operator==(const KeptEntry&) const = default;
};
constexpr auto describe(json::Tag<KeptEntry>) {
    return json::record("KeptEntry",                                      //
                        json::required("id", &KeptEntry::id),             //
                        json::required("when", &KeptEntry::when),         //
                        json::required("why", &KeptEntry::why),           //
                        json::required("setName", &KeptEntry::set_name),  //
                        json::required("bytes", &KeptEntry::bytes),       //
                        json::defaulted("files", &KeptEntry::files).omitted_when_none());
}

/// The last version that this computer saved beside the main line.
struct Kept {
    std::string fp;
    std::string head;  ///< The main version that it was kept beside.
    std::optional<std::int64_t> number;

    bool operator==(const Kept&) const = default;
};
constexpr auto describe(json::Tag<Kept>) {
    return json::record("Kept", json::required("fp", &Kept::fp), json::required("head", &Kept::head),
                        json::optional("number", &Kept::number));
}

}  // namespace tessolar::collab

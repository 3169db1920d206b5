/*
 * Copies a manifest from a reader to a writer member by member, taking the elements of `files`
 * singly and other members as whole values. The writer's callbacks return nothing, so both levels
 * record a failure in one shared `outcome`, which ends their loops.
 */
#include "service/passed_manifest.h"

#include <set>
#include <string>

#include "json/read.h"

namespace tessolar::service {
namespace {

/// The array that the reader stands at, written element by element as each is read.
struct ElementsPassed {
    // Both pointers are borrowed from `read_into` below and are used only during its
    // `write_member` call.
    json::Reader* reader;
    Result<void>* outcome;
};

void write_json(json::Writer& writer, const ElementsPassed& passed) {
    auto& [reader, outcome] = passed;
    writer.write_array([&](const auto& write_element) {
        *outcome = reader->open_array("a sequence");
        while (*outcome) {
            const auto more = reader->next_element();
            // No further element ends the array with `outcome` still good; only a reading error
            // changes it.
            if (!more || !*more) {
                if (!more) *outcome = std::unexpected(more.error());
                return;
            }
            auto element = reader->take_value();
            if (!element) {
                *outcome = std::unexpected(element.error());
                return;
            }
            write_element(*element);
        }
    });
}

}  // namespace

Result<void> read_into(json::Reader& reader, PassedManifest& manifest) {
    TRY(reader.open_object("a manifest"));
    std::set<std::string, std::less<>> seen;
    Result<void> outcome;
    manifest.writer->write_object([&](const auto& write_member) {
        while (outcome) {
            const auto key = reader.next_key();
            if (!key || !*key) {
                if (!key) outcome = std::unexpected(key.error());
                return;
            }
            // For `{"a":1,"a":2}` the first `a` is already written when the second one fails.
            if (!seen.emplace(**key).second) {
                outcome = fail("the manifest has `{}` twice", **key);
                return;
            }
            const std::string name(**key);
            if (outcome = reader.enter_member(); !outcome) return;
            // A `files` that is not an array is copied whole, like any other member.
            if (name == "files" && reader.at_array()) {
                write_member(name, ElementsPassed{&reader, &outcome});
                // A failure among the elements is in `outcome` by now, and the loop's condition
                // stops on it.
                continue;
            }
            auto value = reader.take_value();
            if (!value) {
                outcome = std::unexpected(value.error());
                return;
            }
            write_member(name, *value);
        }
    });
    return outcome;
}

}  // namespace tessolar::service

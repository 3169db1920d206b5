/*
 * Builds the record of a new version and posts it as JSON. A caller starts with version_body,
 * which fills the required fields, and may then call add_history for the parents, summary and
 * changes. It sets the remaining optional fields itself, passing a note through note_to_send,
 * before post_version writes the record to a temporary file and streams that to the service.
 */
#include "collab/versions/body.h"

#include <utility>

#include "base/unicode.h"
#include "json/writer.h"
#include "os/file.h"
#include "os/record_file.h"
#include "os/temporary.h"

namespace tessolar::collab {
namespace {

constexpr std::size_t note_max = 500;
constexpr std::size_t summary_max = 2000;

std::string_view name_of(VersionKind kind) {
    if (kind == VersionKind::main) return "main";
    return kind == VersionKind::kept ? "kept" : "draft";
}

/// The body as one line of JSON, written as it is made.
Result<void> write_body(const Path& file, const NewVersion& body) {
    auto writer = os::FileWriter::create(file);
    if (!writer) return fail(unwritable(file, writer.error()));
    TRY(writer->write_pieces(
        [&](const os::PutPiece& put) {
            json::Writer json_writer(json::Writer::Layout::compact, put);
            json_writer.write(body);
            return std::move(json_writer).finish_exact();
        },
        file));
    // A failed close counts as a failed write, so post_version never goes on to send that file.
    if (const auto closed = writer->close(); !closed) return fail(unwritable(file, closed.error()));
    return {};
}

}  // namespace

NewVersion version_body(VersionKind kind, engine::Manifest manifest, const std::string& set_name) {
    manifest.set.path = set_name;
    // Copies the hash and size while the manifest still holds them, as the next statement moves it
    // away.
    VersionSet set{.name = set_name, .sha256 = manifest.set.sha256, .size = manifest.set.size};
    return {.kind = std::string(name_of(kind)), .manifest = std::move(manifest), .set = std::move(set)};
}

void add_history(NewVersion& body, std::string_view parent_id, const std::optional<std::string>& second_parent_id,
                 const engine::EngineDiff& changes) {
    body.parent_id = parent_id;
    // Without a second parent this holds a JSON null, not an empty optional: the key is then
    // written as null, where an empty optional would drop it.
    body.second_parent_id = second_parent_id ? json::Value(*second_parent_id) : json::Value(nullptr);
    body.summary = truncate_text(changes.summary, summary_max);
    body.changes = changes.diff;
}

service::ApiResult<service::Created> post_version(Collab& collab, service::ApiClient& client,
                                                  std::string_view project_id, const NewVersion& body) {
    // Local file failures take the same error type as the service's answers, under the code
    // "bad_request".
    const auto not_written = [](std::string why) {
        return std::unexpected(service::ApiError{.error = "bad_request", .message = std::move(why)});
    };
    const auto file = os::Temporary::new_file_in(collab.places.temporary, "version", ".json");
    if (!file) return not_written(file.error().text);
    if (const auto written = write_body(file->path(), body); !written) return not_written(written.error());

    auto reader = os::FileReader::open(file->path());
    if (!reader) return not_written(unreadable(file->path(), reader.error()));
    const auto size = reader->size();
    if (!size) return not_written(unreadable(file->path(), size.error()));
    // The request only points at the reader, which therefore has to live until this call returns.
    return service::api_post_version(client, project_id, {.file = &*reader, .size = *size, .approve = {}});
}

std::string note_to_send(std::string_view note) {
    return truncate_text(note, note_max);
}

}  // namespace tessolar::collab

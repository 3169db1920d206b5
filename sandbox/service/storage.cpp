/*
 * Keeps contents on disk, one file per SHA-256, and in a map the stage that each has reached for
 * each project. An address is opened by expect(), filled by receive() and released for download by
 * commit(); add() does this for callers that already have the bytes. The mutex guards the map and
 * the move of a finished file into place. Bodies are written before it is taken, so a slow upload
 * does not hold up other calls.
 */
#include "sandbox/service/storage.h"

#include <algorithm>
#include <fstream>

#include "sandbox/common/crypto.h"
#include "sandbox/common/files.h"

namespace tessolar::sandbox {
namespace {

namespace fs = std::filesystem;

/// A storage address is complete in itself, and real storage belongs to someone who must not see the device token.
void refuse_sign_in(const Request& request) {
    if (request.headers.contains("authorization")) throw bad_request("Storage takes no sign-in.");
}

/// Writes the body to a file, and describes what arrived: nothing, when it broke off.
FileInfo write_body(const fs::path& path, const std::function<bool(const BodySink&)>& body) {
    std::ofstream file(path, std::ios::binary);
    Sha256 hash;
    FileInfo arrived;
    // Hash and size are taken from the same pieces that go to the file, so the body never has to
    // be in memory whole. The sink's result tells the sender whether the write succeeded.
    const bool whole = body([&](std::string_view piece) {
        hash.add(piece);
        arrived.size += piece.size();
        return file.write(piece.data(), std::ssize(piece)).good();
    });
    // Buffered bytes may fail only here. A stream that failed in an earlier write is still failed,
    // so this one check covers both.
    if (!file.flush()) throw std::runtime_error("cannot write " + to_utf8(path));
    if (whole) arrived.sha256 = hash.finish();
    return arrived;
}

}  // namespace

std::string Storage::address(std::string_view project_id, std::string_view sha256) {
    return "/storage/" + std::string(project_id) + '/' + std::string(sha256);
}

// Gives a copy, because a reference into the map would be used after the lock is gone.
std::optional<Storage::Content> Storage::find(std::string_view project_id, std::string_view sha256) const {
    const std::scoped_lock lock(mutex_);
    const auto found = contents_.find(address(project_id, sha256));
    return found == contents_.end() ? std::nullopt : std::optional(found->second);
}

void Storage::expect(std::string_view project_id, const FileInfo& file) {
    const std::scoped_lock lock(mutex_);
    auto& content = contents_[address(project_id, file.sha256)];
    // Once bytes have arrived, the size is that of the checked file and a later announcement must
    // not change it.
    if (content.stage == Stage::expected) content.size = file.size;
}

void Storage::receive(std::string_view project_id, const FileInfo& file,
                      const std::function<bool(const BodySink&)>& body) {
    // A random name keeps two simultaneous uploads of the same content from writing into one file.
    const auto partial = folder_ / (random_hex(16) + ".part");
    const auto arrived = write_body(partial, body);
    if (arrived.sha256 != file.sha256 || arrived.size != file.size) {
        fs::remove(partial);
        throw Refusal(400, "bad_content", "The content does not have the size and SHA-256 of its address.");
    }

    const std::scoped_lock lock(mutex_);
    // The same content may already be there from another upload or project; then the new file is
    // surplus and removed. After a rename the remove finds nothing, which is not an error.
    if (!fs::exists(folder_ / file.sha256)) fs::rename(partial, folder_ / file.sha256);
    fs::remove(partial);
    auto& content = contents_[address(project_id, file.sha256)];
    // Stages are declared in ascending order, so max never takes one back: a committed content
    // that is sent again stays committed.
    content = {file.size, std::max(content.stage, Stage::uploaded)};
}

bool Storage::commit(std::string_view project_id, const FileInfo& file) {
    const std::scoped_lock lock(mutex_);
    const auto found = contents_.find(address(project_id, file.sha256));
    if (found == contents_.end()) return false;
    auto& content = found->second;
    // Committing twice gives true both times.
    if (content.stage == Stage::expected || content.size != file.size) return false;
    content.stage = Stage::committed;
    return true;
}

FileInfo Storage::add(std::string_view project_id, std::string_view bytes) {
    FileInfo file{.path = {}, .sha256 = sha256_hex(bytes), .size = bytes.size()};
    // No expect() is needed, since receive() makes the map entry itself. It throws on a mismatch,
    // so the commit finds an uploaded entry of this size.
    receive(project_id, file, [&](const BodySink& sink) { return sink(bytes); });
    commit(project_id, file);
    return file;
}

std::optional<std::uint64_t> Storage::size_of(std::string_view project_id, std::string_view sha256) const {
    const auto content = find(project_id, sha256);
    if (!content || content->stage != Stage::committed) return std::nullopt;
    return content->size;
}

std::optional<std::string> Storage::read(std::string_view sha256) const {
    // Asks the disk and not the map, so neither project nor stage matters. A file gets its hash as
    // name only after receive() has checked it.
    if (!fs::is_regular_file(folder_ / sha256)) return std::nullopt;
    return read_file(folder_ / sha256);
}

Response Storage::upload(const Request& request) {
    refuse_sign_in(request);
    const auto& project_id = request.params.at("project");
    const auto& sha256 = request.params.at("sha256");
    const auto content = find(project_id, sha256);
    if (!content) throw Refusal(403, "not_expected", "This address was not given out.");
    if (!request.headers.contains("content-length")) throw Refusal(411, "no_length", "An upload needs its length.");

    // The size to check against is the announced one, not the request's Content-Length.
    receive(project_id, {.path = {}, .sha256 = sha256, .size = content->size}, request.receive);
    return empty_response(200);
}

Response Storage::download(const Request& request) const {
    refuse_sign_in(request);
    const auto& sha256 = request.params.at("sha256");
    if (!size_of(request.params.at("project"), sha256)) throw not_found("Storage does not have this content.");
    return file_response(folder_ / sha256);
}

}  // namespace tessolar::sandbox

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "sandbox/service/http.h"
#include "sandbox/service/model.h"

namespace tessolar::sandbox {

/// File contents by their SHA-256, on disk. For each project a content is first expected, then uploaded, then
/// committed; only then can a version name it. May be used from any thread.
class Storage {
public:
    explicit Storage(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// Where on the service the content is sent with PUT and fetched with GET.
    static std::string address(std::string_view project_id, std::string_view sha256);

    /// Allows an upload of the content.
    void expect(std::string_view project_id, const FileInfo& file);
    /// False when the content has not been uploaded.
    bool commit(std::string_view project_id, const FileInfo& file);
    /// All three steps at once.
    FileInfo add(std::string_view project_id, std::string_view bytes);

    /// None unless the content is committed.
    [[nodiscard]] std::optional<std::uint64_t> size_of(std::string_view project_id, std::string_view sha256) const;
    [[nodiscard]] std::optional<std::string> read(std::string_view sha256) const;

    /// The handlers of an `address`, whose pieces are the request's params "project" and "sha256".
    Response upload(const Request& request);
    [[nodiscard]] Response download(const Request& request) const;

private:
    enum class Stage { expected, uploaded, committed };
    struct Content {
        std::uint64_t size = 0;
        Stage stage = Stage::expected;
    };

    [[nodiscard]] std::optional<Content> find(std::string_view project_id, std::string_view sha256) const;
    /// Throws unless the body is exactly this content.
    void receive(std::string_view project_id, const FileInfo& file, const std::function<bool(const BodySink&)>& body);

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::map<std::string, Content> contents_;  ///< By address.
};

}  // namespace tessolar::sandbox

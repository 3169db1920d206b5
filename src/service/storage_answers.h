#pragma once

// What the service answers about file contents, and where to send or fetch them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "engine/manifest.h"
#include "json/reader.h"
#include "json/record.h"

namespace tessolar::service {

/// A content that the storage lacks.
struct MissingBlob {
    std::string sha256;
    std::string upload_url;

    bool operator==(const MissingBlob&) const = default;
};
constexpr auto describe(json::Tag<MissingBlob>) {
    return json::record("MissingBlob", json::required("sha256", &MissingBlob::sha256),
                        json::required("uploadUrl", &MissingBlob::upload_url));
}

struct CheckBlobs {
    std::vector<MissingBlob> missing;

    bool operator==(const CheckBlobs&) const = default;
};
constexpr auto describe(json::Tag<CheckBlobs>) {
    return json::record("CheckBlobs", json::required("missing", &CheckBlobs::missing));
}

struct DownloadSet {
    std::string name;
    std::string sha256;
    std::uint64_t size = 0;
    std::string url;

    bool operator==(const DownloadSet&) const = default;
};
constexpr auto describe(json::Tag<DownloadSet>) {
    return json::record("DownloadSet",                                   //
                        json::required("name", &DownloadSet::name),      //
                        json::required("sha256", &DownloadSet::sha256),  //
                        json::required("size", &DownloadSet::size),      //
                        json::required("url", &DownloadSet::url));
}

struct DownloadFile {
    std::string path;  ///< Relative to the project folder, with "/". Not to be trusted.
    std::string sha256;
    std::uint64_t size = 0;
    std::string url;

    bool operator==(const DownloadFile&) const = default;
};
constexpr auto describe(json::Tag<DownloadFile>) {
    return json::record("DownloadFile",                                   //
                        json::required("path", &DownloadFile::path),      //
                        json::required("sha256", &DownloadFile::sha256),  //
                        json::required("size", &DownloadFile::size),      //
                        json::required("url", &DownloadFile::url));
}

/// Everything that one version is made of.
struct Download {
    DownloadSet set;
    std::vector<DownloadFile> files;
    engine::Live live;

    bool operator==(const Download&) const = default;
};
constexpr auto describe(json::Tag<Download>) {
    return json::record("Download", json::required("set", &Download::set), json::defaulted("files", &Download::files),
                        json::required("live", &Download::live));
}

/// Hands each file of a download's list on while the list is read, and keeps none of them.
struct EachDownloadFile {
    std::function<Result<>(const DownloadFile&)> look;
    /// The failure of `look` that ended the reading.
    std::optional<std::string> failure;
};
Result<void> read_into(json::Reader& reader, EachDownloadFile& each);

/// A version's download, of whose files `files` saw each in turn.
struct DownloadOutline {
    DownloadSet set;
    EachDownloadFile files;
    engine::Live live;
};
constexpr auto describe(json::Tag<DownloadOutline>) {
    return json::record("Download", json::required("set", &DownloadOutline::set),
                        json::defaulted("files", &DownloadOutline::files),
                        json::required("live", &DownloadOutline::live));
}

/// Where one content can be fetched.
struct Link {
    std::string sha256;
    std::string url;

    bool operator==(const Link&) const = default;
};
constexpr auto describe(json::Tag<Link>) {
    return json::record("Link", json::required("sha256", &Link::sha256), json::required("url", &Link::url));
}

struct Links {
    std::vector<Link> files;

    bool operator==(const Links&) const = default;
};
constexpr auto describe(json::Tag<Links>) {
    return json::record("Links", json::required("files", &Links::files));
}

}  // namespace tessolar::service

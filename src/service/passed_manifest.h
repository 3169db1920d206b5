#pragma once

#include "base/result.h"
#include "json/reader.h"
#include "json/record.h"
#include "json/writer.h"

namespace tessolar::service {

/// A version's manifest, handed on to `writer` as it arrives, as the service sent it: its list of files one file at
/// a time, so that a large project's is never held whole. A member that comes twice makes it fail.
struct PassedManifest {
    json::Writer* writer = nullptr;
};
Result<void> read_into(json::Reader& reader, PassedManifest& manifest);

/// The answer about a version, of which only the manifest is read.
struct PassedVersion {
    PassedManifest manifest;
};
constexpr auto describe(json::Tag<PassedVersion>) {
    return json::record("PassedVersion", json::required("manifest", &PassedVersion::manifest));
}

struct PassedVersionBody {
    PassedVersion version;
};
constexpr auto describe(json::Tag<PassedVersionBody>) {
    return json::record("PassedVersionBody", json::required("version", &PassedVersionBody::version));
}

}  // namespace tessolar::service

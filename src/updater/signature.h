#pragma once

#include <string_view>

#include "base/path.h"
#include "base/result.h"

namespace tessolar::updater {

/// Succeeds only when the holder of the key has signed exactly these bytes. `public_key` and `signature` are the
/// contents of minisign's ".pub" and ".minisig" files, each in base64.
Result<> verify_signature(std::string_view bytes, std::string_view signature, std::string_view public_key);

/// As `verify_signature` for the file's content, which is read a piece at a time, and only for minisign's newer form
/// of signature. Fails, too, unless the signature's trusted comment is `comment`.
Result<> verify_file_signature(const Path& file, std::string_view signature, std::string_view public_key,
                               std::string_view comment);

}  // namespace tessolar::updater

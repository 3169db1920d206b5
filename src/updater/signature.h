#pragma once

#include <string_view>

#include "base/result.h"

namespace tessolar::updater {

/// Succeeds only when the holder of the key has signed exactly these bytes. `public_key` and `signature` are the
/// contents of minisign's ".pub" and ".minisig" files, each in base64.
Result<> verify_signature(std::string_view bytes, std::string_view signature, std::string_view public_key);

}  // namespace tessolar::updater

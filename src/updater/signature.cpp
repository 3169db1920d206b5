/*
 * Checks an update against a minisign signature with OpenSSL, either from memory or straight from
 * a file. Both entry points first go through `read_pair`, which decodes the key and the signature
 * and refuses them unless their key ids agree. Two Ed25519 checks must then pass with the same
 * key: one over the content or its BLAKE2b-512 digest, and one over that signature followed by its
 * trusted comment. The functions share no state, and failures reach the caller as a `Result` with
 * a text.
 */
#include "updater/signature.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "base/text.h"
#include "os/file.h"

namespace tessolar::updater {

namespace {

constexpr std::size_t key_size = 32;
constexpr std::size_t signature_size = 64;

/// The second line of both kinds of file: two letters for the algorithm, the key's id, and the key or the signature.
struct Packet {
    std::string algorithm;
    // Eight raw bytes, only compared with the id in the other file.
    std::string key_id;
    std::string content;
};

struct Signature {
    Packet packet;
    // Kept without the "trusted comment: " in front, because that prefix is not part of what is
    // signed.
    std::string trusted_comment;
    /// Signs the signature together with the comment.
    std::string comment_signature;
};

// Undoes the base64 around the whole file. If that fails, the text counts as empty, and
// `read_packet` then refuses it for having fewer than two lines. Windows line endings lose their
// "\r" here, which would otherwise spoil the base64 and the comment.
std::vector<std::string> lines_of(std::string_view file_in_base64) {
    const auto file = from_base64(trim(file_in_base64, ascii_white_space)).value_or("");
    std::vector<std::string> lines;
    for (const auto line : split(file, '\n')) lines.emplace_back(trim_end(line, "\r"));
    return lines;
}

// The decoded line must have the exact length: 2 + 8 + 32 = 42 bytes for a key, 2 + 8 + 64 = 74
// for a signature. The `substr` calls below depend on it to stay in range.
std::optional<Packet> read_packet(const std::vector<std::string>& lines, std::size_t content_size) {
    constexpr std::size_t algorithm_size = 2;
    constexpr std::size_t id_size = 8;
    const auto bytes = lines.size() >= 2 ? from_base64(lines[1]) : std::nullopt;
    if (!bytes || bytes->size() != algorithm_size + id_size + content_size) return std::nullopt;
    return Packet{bytes->substr(0, algorithm_size), bytes->substr(algorithm_size, id_size),
                  bytes->substr(algorithm_size + id_size)};
}

Result<Packet> read_public_key(std::string_view text) {
    if (text.empty()) return fail("This build has no key to check updates with.");
    const auto key = read_packet(lines_of(text), key_size);
    // A key has the one mark "Ed", even when the signatures made with it are marked "ED".
    if (!key || key->algorithm != "Ed") return fail("The key to check updates with is not valid.");
    return *key;
}

Result<Signature> read_signature(std::string_view text) {
    constexpr std::string_view comment_start = "trusted comment: ";
    const auto lines = lines_of(text);
    const auto packet = read_packet(lines, signature_size);
    // The count of lines has to be tested before `lines[2]` is touched, since `read_packet`
    // vouches for two lines only.
    if (!packet || (packet->algorithm != "ED" && packet->algorithm != "Ed") || lines.size() < 4 ||
        !lines[2].starts_with(comment_start)) {
        return fail("The update's signature cannot be read.");
    }
    // A fourth line that is not base64 becomes an empty signature, which `signs_comment` refuses
    // because an Ed25519 signature has 64 bytes.
    return Signature{*packet, lines[2].substr(comment_start.size()), from_base64(lines[3]).value_or("")};
}

const unsigned char* unsigned_data(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// The digest has 512 bits, so OpenSSL writes 64 bytes into the string, which must have that size
// beforehand.
std::optional<std::string> blake2b_512(std::string_view bytes) {
    std::string digest(64, '\0');
    auto* const out = reinterpret_cast<unsigned char*>(digest.data());
    if (EVP_Digest(bytes.data(), bytes.size(), out, nullptr, EVP_blake2b512(), nullptr) != 1) return std::nullopt;
    return digest;
}

/// The digest of a file that may be larger than the memory would like, read a piece at a time.
Result<std::string> blake2b_512_of_file(const Path& file) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_blake2b512(), nullptr) != 1) {
        return fail("The update's digest cannot be made.");
    }
    auto reader = os::FileReader::open(file);
    if (!reader) return fail("Could not read the update: {}", reader.error().text);
    // One MiB, 1 << 20 = 1048576 bytes, is all that is held of the file at a time.
    std::vector<char> buffer(std::size_t{1} << 20);
    while (true) {
        const auto count = reader->read(buffer);
        if (!count) return fail("Could not read the update: {}", count.error().text);
        // A read of no bytes is the end of the file; an empty file gets the digest of no bytes.
        if (*count == 0) break;
        if (EVP_DigestUpdate(context.get(), buffer.data(), *count) != 1)
            return fail("The update's digest cannot be made.");
    }
    std::string digest(64, '\0');
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(digest.data()), nullptr) != 1) {
        return fail("The update's digest cannot be made.");
    }
    return digest;
}

bool is_ed25519_signature(std::string_view signature, std::string_view message, std::string_view public_key) {
    // Null when the key does not have 32 bytes; the test for `key` below turns that into false.
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, unsigned_data(public_key), public_key.size()),
        EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // No digest is named, because Ed25519 does its own hashing and OpenSSL accepts none for it.
    // Only 1 means a match: 0 is a wrong signature and other values are errors, and both count as
    // not signed.
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), unsigned_data(signature), signature.size(), unsigned_data(message),
                            message.size()) == 1;
}

/// "ED" signs a digest of the bytes; "Ed", the older form, the bytes themselves.
bool signs_bytes(const Packet& signature, std::string_view bytes, const Packet& key) {
    if (signature.algorithm == "Ed") return is_ed25519_signature(signature.content, bytes, key.content);
    const auto digest = blake2b_512(bytes);
    return digest && is_ed25519_signature(signature.content, *digest, key.content);
}

bool signs_comment(const Signature& signature, const Packet& key) {
    // The message is the 64 bytes of the first signature and then the comment, so a comment cannot
    // be moved to another signature.
    return is_ed25519_signature(signature.comment_signature, signature.packet.content + signature.trusted_comment,
                                key.content);
}

/// The signature and the key, once it is known that they belong together.
struct Pair {
    Signature signature;
    Packet key;
};

Result<Pair> read_pair(std::string_view signature, std::string_view public_key) {
    TRY_ASSIGN(auto key, read_public_key(public_key));
    TRY_ASSIGN(auto given, read_signature(signature));
    // The ids serve to give a clearer message; the proof is left to the Ed25519 checks.
    if (given.packet.key_id != key.key_id) return fail("The update was signed with another key.");
    return Pair{std::move(given), std::move(key)};
}

}  // namespace

Result<> verify_signature(std::string_view bytes, std::string_view signature, std::string_view public_key) {
    TRY_ASSIGN(const auto pair, read_pair(signature, public_key));
    if (!signs_bytes(pair.signature.packet, bytes, pair.key) || !signs_comment(pair.signature, pair.key)) {
        return fail("The update does not match its signature.");
    }
    return {};
}

Result<> verify_file_signature(const Path& file, std::string_view signature, std::string_view public_key,
                               std::string_view comment) {
    TRY_ASSIGN(const auto pair, read_pair(signature, public_key));
    // The older form signs the bytes themselves, which would all have to be in memory at once.
    if (pair.signature.packet.algorithm != "ED") return fail("The update's signature is of an older kind.");
    // The file is read only once the key and the signature have proved readable, so a malformed
    // one costs no pass over a large file.
    TRY_ASSIGN(const auto digest, blake2b_512_of_file(file));
    // The digest is itself the message here, as in `signs_bytes` for "ED".
    if (!is_ed25519_signature(pair.signature.packet.content, digest, pair.key.content) ||
        !signs_comment(pair.signature, pair.key)) {
        return fail("The update does not match its signature.");
    }
    // Compared only after `signs_comment` has passed, so the comment quoted in the message is one
    // that the key's holder signed.
    if (pair.signature.trusted_comment != comment) {
        return fail("The update's signature is for \"{}\", not for the release that was offered.",
                    pair.signature.trusted_comment);
    }
    return {};
}

}  // namespace tessolar::updater

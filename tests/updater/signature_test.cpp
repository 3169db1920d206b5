/*
 * Checks signature verification with files that minisign made for the test installer, and with
 * copies that are damaged on purpose. `verify` passes the signature and key files on as base64,
 * with the release key unless told otherwise. `with_packet` decodes the second line of such a
 * file, lets the caller edit the raw bytes and encodes them again. The expected texts tell a
 * mismatch from a foreign key, a missing key and an invalid one.
 */
#include "updater/signature.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "base/support/results.h"
#include "base/text.h"
#include "updater/support/signed_installer.h"

namespace tessolar::test {
namespace {

Result<> verify(std::string_view bytes, std::string_view signature_file,
                std::string_view key_file = minisign_file("release.pub")) {
    return updater::verify_signature(bytes, to_base64(signature_file), to_base64(key_file));
}

/// The file with the bytes of its second line changed.
std::string with_packet(std::string_view file, const std::function<void(std::string&)>& change) {
    // `at(1)` throws if the file has no second line. A carriage return has to go before the line
    // is decoded.
    const auto line = trim_end(split(file, '\n').at(1), "\r");
    auto packet = from_base64(line).value();
    change(packet);
    return replace_all(file, line, to_base64(packet));
}

TEST(Signatures, BothOfMinisignsFormsPassForExactlyTheSignedBytes) {
    const auto bytes = installer_bytes();
    auto changed = bytes;
    // One flipped bit in the middle leaves the length as it was.
    changed[changed.size() / 2] ^= 1;

    for (const char* name : {"release.minisig", "legacy.minisig"}) {
        const auto signature = minisign_file(name);
        must(verify(bytes, signature));
        // A signature file whose line ends were turned into CRLF must still pass.
        must(verify(bytes, replace_all(signature, "\n", "\r\n")));
        // In turn: one bit changed, one byte missing, one byte too many, and nothing at all.
        for (const auto& other : {changed, bytes.substr(0, bytes.size() - 1), bytes + '\0', std::string()}) {
            EXPECT_EQ(failure_of(verify(other, signature)), "The update does not match its signature.") << name;
        }
    }
}

TEST(Signatures, AnotherKeyFailsAlsoWhenItClaimsOurKeysId) {
    const auto bytes = installer_bytes();
    const auto theirs = minisign_file("other.minisig");
    must(verify(bytes, theirs, minisign_file("other.pub")));
    EXPECT_EQ(failure_of(verify(bytes, theirs)), "The update was signed with another key.");

    std::string our_id;
    // A packet starts with two bytes for the algorithm, then eight for the key's id. The edited
    // file is dropped here, as only the id is wanted.
    with_packet(minisign_file("release.pub"), [&](std::string& packet) { our_id = packet.substr(2, 8); });
    // The id now matches the release key, so the check gets past it and has to fail on the
    // signature itself.
    const auto forged = with_packet(theirs, [&](std::string& packet) { packet.replace(2, 8, our_id); });
    EXPECT_EQ(failure_of(verify(bytes, forged)), "The update does not match its signature.");
}

TEST(Signatures, ADamagedSignatureOrKeyFails) {
    const auto bytes = installer_bytes();
    const auto signature = minisign_file("release.minisig");
    // In turn: empty, cut before the trusted comment, cut within the last signature, a changed
    // trusted comment, the letter of the older algorithm, the letter of none, and a packet one
    // byte short. The trusted comment is signed too, so a change to it must fail although the
    // installer's bytes are right.
    for (const auto& damaged : {
             std::string(),
             signature.substr(0, signature.find("\ntrusted comment")),
             signature.substr(0, signature.size() - 9),
             replace_all(signature, "\ntrusted comment: ", "\ntrusted comment: more "),
             with_packet(signature, [](std::string& packet) { packet[1] = 'd'; }),
             with_packet(signature, [](std::string& packet) { packet[1] = 'x'; }),
             with_packet(signature, [](std::string& packet) { packet.pop_back(); }),
         }) {
        EXPECT_FALSE(verify(bytes, damaged)) << damaged;
    }
    EXPECT_EQ(failure_of(verify(bytes, signature, "")), "This build has no key to check updates with.");
    // A signature packet has 74 bytes where a key packet has 42, so the one cannot serve as the
    // other.
    EXPECT_EQ(failure_of(verify(bytes, signature, signature)), "The key to check updates with is not valid.");
}

}  // namespace
}  // namespace tessolar::test

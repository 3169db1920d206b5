/*
 * Builds an X.509 certificate that is signed with the very key it carries, and writes both as PEM
 * text. The members' initialisers supply the key and an empty certificate; the constructor fills
 * in the fields and signs at the end.
 */
#include "http/support/self_signed.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

// Lets `write` fill a BIO in memory, then sizes the string by the bytes pending there and reads
// them out.
std::string text_of(const std::function<void(BIO*)>& write) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), BIO_free);
    write(memory.get());
    std::string text(BIO_ctrl_pending(memory.get()), '\0');
    BIO_read(memory.get(), text.data(), static_cast<int>(text.size()));
    return text;
}

}  // namespace

SelfSigned::SelfSigned(std::string_view names) {
    constexpr long day = 86'400;
    X509* const made = certificate.get();
    X509_set_version(made, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(made), 1);
    // Valid from a day ago until a day from now, so a certificate has to be made anew for each
    // run.
    X509_gmtime_adj(X509_getm_notBefore(made), -day);
    X509_gmtime_adj(X509_getm_notAfter(made), day);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(made), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // Issuer and subject are the same, which is what makes it its own authority. The subject must
    // be filled in before this copies it.
    X509_set_issuer_name(made, X509_get_subject_name(made));
    X509_EXTENSION* const alternatives =
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, std::string(names).c_str());
    X509_add_ext(made, alternatives, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(alternatives);
    X509_set_pubkey(made, key.get());
    // The signature covers all the fields above, so it comes last.
    X509_sign(made, key.get(), EVP_sha256());
}

std::string SelfSigned::pem() const {
    return text_of([&](BIO* out) { PEM_write_bio_X509(out, certificate.get()); });
}

std::string SelfSigned::key_pem() const {
    return text_of([&](BIO* out) { PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}

std::pair<Path, Path> SelfSigned::write_to(const Path& folder) const {
    return {put_file(folder / "certificate.pem", pem()), put_file(folder / "key.pem", key_pem())};
}

}  // namespace tessolar::test

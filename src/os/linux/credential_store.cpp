#include "os/credential_store.h"

#include <libsecret/secret.h>

#include <functional>
#include <stop_token>

#include "base/stop.h"

namespace tessolar::os {

namespace {

constexpr SecretSchema schema{
    .name = "org.freedesktop.Secret.Generic",
    .flags = SECRET_SCHEMA_NONE,
    .attributes = {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"username", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

/// What a call into the Secret Service about one entry needs. The service may ask the user for the keyring's password
/// and wait, so the call is cancelled when its thread is told to stop.
class Call {
public:
    Call(const std::string& service, const std::string& user)
        : attributes_(secret_attributes_build(&schema, "service", service.c_str(), "username", user.c_str(), nullptr),
                      g_hash_table_unref) {}
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    ~Call() { g_clear_error(&error_); }

    [[nodiscard]] GHashTable* attributes() const { return attributes_.get(); }
    [[nodiscard]] GCancellable* cancellable() const { return cancellable_.get(); }
    [[nodiscard]] GError** error() { return &error_; }

    Result<> outcome() const {
        if (error_ != nullptr) return fail("Platform secure storage failure: {}", error_->message);
        return {};
    }

private:
    std::unique_ptr<GHashTable, void (*)(GHashTable*)> attributes_;
    std::unique_ptr<GCancellable, void (*)(gpointer)> cancellable_{g_cancellable_new(), g_object_unref};
    std::stop_callback<std::function<void()>> on_stop_{current_stop_token(),
                                                       [this] { g_cancellable_cancel(cancellable()); }};
    GError* error_ = nullptr;
};

/// Reading and deleting pass over an entry in a keyring that stays locked, as if it were not there.
Result<> confirm_absent(Call& call) {
    GList* const found =
        secret_password_searchv_sync(&schema, call.attributes(), SECRET_SEARCH_NONE, call.cancellable(), call.error());
    if (found == nullptr) return call.outcome();
    g_list_free_full(found, g_object_unref);
    return fail("Couldn't access platform secure storage: {}", "the keyring is locked");
}

class SecretService final : public CredentialStore {
public:
    explicit SecretService(std::string_view service) : service_(service) {}

    Result<std::optional<std::string>> credential_read(const std::string& user) override {
        Call call(service_, user);
        const std::unique_ptr<gchar, void (*)(gchar*)> secret(
            secret_password_lookupv_sync(&schema, call.attributes(), call.cancellable(), call.error()),
            secret_password_free);
        if (secret) return secret.get();
        TRY(call.outcome());
        TRY(confirm_absent(call));
        return std::nullopt;
    }

    Result<> credential_write(const std::string& user, const std::string& secret) override {
        Call call(service_, user);
        const auto label = formatted("{} ({})", service_, user);
        const bool stored =
            secret_password_storev_sync(&schema, call.attributes(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                        secret.c_str(), call.cancellable(), call.error()) != 0;
        TRY(call.outcome());
        if (!stored) return fail("Couldn't access platform secure storage: {}", "there is no keyring");
        return {};
    }

    Result<> credential_delete(const std::string& user) override {
        Call call(service_, user);
        if (secret_password_clearv_sync(&schema, call.attributes(), call.cancellable(), call.error()) != 0) return {};
        TRY(call.outcome());
        return confirm_absent(call);
    }

private:
    std::string service_;
};

}  // namespace

std::unique_ptr<CredentialStore> system_credential_store(std::string_view service) {
    return std::make_unique<SecretService>(service);
}

}  // namespace tessolar::os

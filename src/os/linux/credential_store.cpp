/*
 * Keeps secrets in the desktop's keyring through libsecret, one entry for each pair of service and
 * user. Each operation first gets the table of loaded functions, then makes a `Call` that holds
 * the attributes, the cancellable and the error slot for that entry. A result that says "nothing"
 * has several meanings, so the error is looked at first, and reading and deleting then search for
 * a locked entry before they report absence.
 */
#include "os/credential_store.h"

#include <dlfcn.h>
#include <libsecret/secret.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "base/stop.h"

namespace tessolar::os {

namespace {

/// libsecret, with the GIO that it brings along, is loaded when the store is first asked rather than with the
/// program: a start that finds no stored e-mail never asks, and loading them would take time from every start.
struct Secret {
    // `decltype` takes the signatures from the headers without making the program link to the
    // functions.
    decltype(&secret_attributes_build) attributes_build;
    decltype(&secret_password_lookupv_sync) lookup;
    decltype(&secret_password_searchv_sync) search;
    decltype(&secret_password_storev_sync) store;
    decltype(&secret_password_clearv_sync) clear;
    decltype(&secret_password_free) password_free;
    decltype(&g_hash_table_unref) hash_table_unref;
    decltype(&g_list_free_full) list_free_full;
    decltype(&g_clear_error) clear_error;
    decltype(&g_cancellable_new) cancellable_new;
    decltype(&g_cancellable_cancel) cancellable_cancel;
    decltype(&g_object_unref) object_unref;
};

std::optional<Secret> load_secret() {
    // `RTLD_NOW` resolves the library's functions at once, so one that is lacking fails the load
    // here and not a later call.
    void* const library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    Secret secret{};
    bool complete = true;
    const auto find = [&]<class Function>(Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(library, name));
        complete = complete && function != nullptr;
    };
    find(secret.attributes_build, "secret_attributes_build");
    find(secret.lookup, "secret_password_lookupv_sync");
    find(secret.search, "secret_password_searchv_sync");
    find(secret.store, "secret_password_storev_sync");
    find(secret.clear, "secret_password_clearv_sync");
    find(secret.password_free, "secret_password_free");
    // The GLib functions are found through the same handle, because `dlsym` also searches the
    // libraries that this one depends on.
    find(secret.hash_table_unref, "g_hash_table_unref");
    find(secret.list_free_full, "g_list_free_full");
    find(secret.clear_error, "g_clear_error");
    find(secret.cancellable_new, "g_cancellable_new");
    find(secret.cancellable_cancel, "g_cancellable_cancel");
    find(secret.object_unref, "g_object_unref");
    // A table with a gap is never handed out, so callers need not test the pointers.
    if (!complete) return std::nullopt;
    return secret;
}

/// Loaded once, by whichever thread asks first; the library then stays for the rest of the process.
Result<const Secret*> secret_library() {
    // A failed load is remembered too: later callers get the same error without another try.
    static const std::optional<Secret> loaded = load_secret();
    if (!loaded) return fail("Platform secure storage failure: {}", "libsecret cannot be loaded");
    return &*loaded;
}

// The attribute names must match those that `Call` passes and those of entries already stored, or
// these would no longer be found.
constexpr SecretSchema schema{
    .name = "org.freedesktop.Secret.Generic",
    .flags = SECRET_SCHEMA_NONE,
    .attributes = {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"username", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

/// What a call into the Secret Service about one entry needs. The service may ask the user for the keyring's password
/// and wait, so the call is cancelled when its thread is told to stop.
class Call {
public:
    Call(const Secret& secret, const std::string& service, const std::string& user)
        : secret_(secret),
          attributes_(secret.attributes_build(&schema, "service", service.c_str(), "username", user.c_str(), nullptr),
                      secret.hash_table_unref),
          cancellable_(secret.cancellable_new(), secret.object_unref) {}
    // The stop callback holds `this` and the destructor frees the error, so a copy would be wrong
    // on both counts.
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    ~Call() { secret_.clear_error(&error_); }

    [[nodiscard]] const Secret& secret() const { return secret_; }
    [[nodiscard]] GHashTable* attributes() const { return attributes_.get(); }
    [[nodiscard]] GCancellable* cancellable() const { return cancellable_.get(); }
    // GLib expects the slot to be empty when a call begins, so ask `outcome()` before making a
    // second call with the same object.
    [[nodiscard]] GError** error() { return &error_; }

    Result<> outcome() const {
        if (error_ != nullptr) return fail("Platform secure storage failure: {}", error_->message);
        return {};
    }

private:
    const Secret& secret_;
    std::unique_ptr<GHashTable, void (*)(GHashTable*)> attributes_;
    std::unique_ptr<GCancellable, void (*)(gpointer)> cancellable_;
    // Declared after the cancellable, so it is destroyed first. Its destructor waits for a
    // callback running on another thread, which therefore never cancels a freed object. If the
    // stop has already been requested, the callback runs right here, when the cancellable already
    // exists.
    std::stop_callback<std::function<void()>> on_stop_{current_stop_token(),
                                                       [this] { secret_.cancellable_cancel(cancellable()); }};
    GError* error_ = nullptr;
};

/// Reading and deleting pass over an entry in a keyring that stays locked, as if it were not there.
Result<> confirm_absent(Call& call) {
    // Without the flag to unlock, the search reports a locked entry as well and leaves it locked.
    // Any hit after a lookup or removal that found nothing is thus taken for a locked one.
    GList* const found =
        call.secret().search(&schema, call.attributes(), SECRET_SEARCH_NONE, call.cancellable(), call.error());
    // An empty list is null as well, so only the error tells a failed search from a true absence.
    if (found == nullptr) return call.outcome();
    call.secret().list_free_full(found, call.secret().object_unref);
    return fail("Couldn't access platform secure storage: {}", "the keyring is locked");
}

class SecretService final : public CredentialStore {
public:
    explicit SecretService(std::string_view service) : service_(service) {}

    Result<std::optional<std::string>> credential_read(const std::string& user) override {
        TRY_ASSIGN(const auto* library, secret_library());
        Call call(*library, service_, user);
        // The library's own buffer must go back through `password_free`, which wipes it; the
        // caller gets a copy.
        const std::unique_ptr<gchar, void (*)(gchar*)> secret(
            library->lookup(&schema, call.attributes(), call.cancellable(), call.error()), library->password_free);
        if (secret) return secret.get();
        TRY(call.outcome());
        TRY(confirm_absent(call));
        return std::nullopt;
    }

    Result<> credential_write(const std::string& user, const std::string& secret) override {
        TRY_ASSIGN(const auto* library, secret_library());
        Call call(*library, service_, user);
        // The label is only what a keyring program shows, such as "mail (ann)". Entries are found
        // by their attributes.
        const auto label = formatted("{} ({})", service_, user);
        const bool stored = library->store(&schema, call.attributes(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                           secret.c_str(), call.cancellable(), call.error()) != 0;
        TRY(call.outcome());
        if (!stored) return fail("Couldn't access platform secure storage: {}", "there is no keyring");
        return {};
    }

    Result<> credential_delete(const std::string& user) override {
        TRY_ASSIGN(const auto* library, secret_library());
        Call call(*library, service_, user);
        // True means that something was removed. False without an error may mean that nothing
        // matched, which is a success, or that the entry is locked, which is not.
        if (library->clear(&schema, call.attributes(), call.cancellable(), call.error()) != 0) return {};
        TRY(call.outcome());
        return confirm_absent(call);
    }

private:
    // A copy, since the view given need not end in a zero or outlive the store.
    std::string service_;
};

}  // namespace

std::unique_ptr<CredentialStore> system_credential_store(std::string_view service) {
    return std::make_unique<SecretService>(service);
}

}  // namespace tessolar::os

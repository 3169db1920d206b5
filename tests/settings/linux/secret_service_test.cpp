/*
 * Runs the system's credential store against a real keyring on a private message bus. The session
 * starts the bus, then the keyring, and waits until each one answers. The test then meets an open,
 * a locked and an ended keyring in that order, since each later stage takes away what the earlier
 * one needs.
 */
#include <gmock/gmock.h>

#include <memory>

#include "base/random.h"
#include "base/support/eventually.h"
#include "base/support/results.h"
#include "os/environment.h"
#include "os/process.h"
#include "os/support/temp_folder.h"
#include "settings/support/credential_store_contract.h"

// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming): the sanitizer asks for it by name.

/// GIO leaves a few bytes behind for each locked entry that libsecret finds.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:g_malloc0\n";
}

// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)

namespace tessolar::test {
namespace {

using testing::StartsWith;

/// A session bus of the test's own, with a real keyring on it. A process connects to its bus once, so there is one
/// test that uses it.
class Session {
public:
    Session() {
        // This comes first because the programs started below and the store itself find their bus
        // through this variable.
        os::set_environment_variable("DBUS_SESSION_BUS_ADDRESS", address_);
        const auto rules =
            put_file(home_ / "bus.conf", formatted(R"(<busconfig><listen>{}</listen><policy context="default">
            <allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy></busconfig>)",
                                                   address_));
        // Without forking, the process started here is the daemon itself, so bus_ holds the one
        // that has to be ended.
        bus_ = must(os::Child::start(
            {.program = "/usr/bin/dbus-daemon", .arguments = {"--nofork", "--config-file", to_text(rules)}}));
        // Starting returns before the daemon listens, so a harmless call is repeated until it
        // succeeds.
        EXPECT_TRUE(eventually(
            [] { return send("org.freedesktop.DBus", "/", {"org.freedesktop.DBus.GetId"}).exit_code == 0; }));

        const auto home = to_text(home_.path());
        // Variables of the surrounding desktop session are withheld so that its keyring is not
        // found. XDG_RUNTIME_DIR falls under a withheld prefix and is given anew, pointing at the
        // temporary folder like HOME.
        keyring_ = must(os::Child::start({
            .program = "/usr/bin/gnome-keyring-daemon",
            .arguments = {"--foreground", "--unlock", "--components=secrets"},
            .withheld_prefixes = {"XDG_", "GNOME_KEYRING"},
            .environment = {{"HOME", home}, {"XDG_RUNTIME_DIR", home}},
            .input = os::Stream::pipe,
        }));
        must(keyring_->input().write("a password"));
        // The daemon reads the password until its input ends, so leaving this open would keep it
        // waiting.
        keyring_->input().close();
        // The alias leads to a path with /collection/ in it once a default collection exists, and
        // writing a secret needs one.
        EXPECT_TRUE(eventually([] { return ask_keyring("ReadAlias", "string:default").contains("/collection/"); }));
    }

    static void lock_keyring() { ask_keyring("Lock", "array:objpath:/org/freedesktop/secrets/collection/login"); }
    void end_keyring() { keyring_->kill(); }

private:
    // The options and the object path have to stand before the method, so they are inserted at the
    // front of the copied call. An unsuccessful exit code is returned, not raised, which lets the
    // constructor try again.
    static os::Finished send(const std::string& destination, const std::string& object, std::vector<std::string> call) {
        call.insert(call.begin(), {"--session", "--print-reply", "--dest=" + destination, object});
        return must(os::run({.program = "/usr/bin/dbus-send", .arguments = call}));
    }

    static std::string ask_keyring(const std::string& method, const std::string& argument) {
        return send("org.freedesktop.secrets", "/org/freedesktop/secrets",
                    {"org.freedesktop.Secret.Service." + method, argument})
            .output;
    }

    // Members are destroyed from bottom to top: the keyring goes first, then the bus, and the
    // folder that both use goes last.
    TempFolder home_;
    std::string address_ = "unix:abstract=tessolar-test-" + random_id();
    std::unique_ptr<os::Child> bus_;
    std::unique_ptr<os::Child> keyring_;
};

TEST(SecretService, KeepsSecretsAndNeverTakesALockedOrMissingKeyringForAnEmptyOne) {
    Session session;
    const auto store = os::system_credential_store("Tessolar");
    expect_keeps_one_secret_for_each_user(*store);

    must(store->credential_write("ada@example.test", "tsl_ada"));
    // The name given to the store separates its secrets, so another name does not find this one.
    EXPECT_EQ(must(os::system_credential_store("Another")->credential_read("ada@example.test")), std::nullopt);

    Session::lock_keyring();
    // Reading must fail and not return nullopt, because nullopt would look as if the user had
    // never signed in.
    EXPECT_THAT(failure_of(store->credential_read("ada@example.test")), StartsWith("Couldn't access"));
    EXPECT_THAT(failure_of(store->credential_delete("ada@example.test")), StartsWith("Couldn't access"));

    session.end_keyring();
    EXPECT_THAT(failure_of(store->credential_read("ada@example.test")), StartsWith("Platform secure storage failure"));
}

}  // namespace
}  // namespace tessolar::test

/*
 * Checks what saving a device token accepts and what signing out undoes. Both work on the
 * credential store, the settings and the tray of one running computer, so the tests compare these
 * as well as the answers.
 */
#include <gmock/gmock.h>

#include "app/support/whole_computer.h"
#include "base/support/results.h"

namespace tessolar::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

struct SignInCommands : testing::Test {
    SignInCommands() { computer.start(); }

    Result<json::Value> save(const std::string& email, const std::string& token, const std::string& id = "device-1") {
        return computer.invoke("save_device_token", json::Object{{"email", email}, {"token", token}, {"id", id}});
    }

    WholeComputer computer;
};

TEST_F(SignInCommands, SigningInStoresTheTrimmedAddressAndSigningOutTurnsEverythingOff) {
    // The no-break space, the space and the newline around the address are trimmed before it is
    // stored.
    EXPECT_TRUE(must(save("\u00A0 ada@example.test\n", "tsl_!~")).is_null());
    EXPECT_THAT(computer.credentials.entries(), ElementsAre(Pair("ada@example.test", "tsl_!~")));
    EXPECT_EQ(computer.tray_text("status"), "Not mounted");

    // Set on the system alone, while the setting was never on, so signing out must remove the
    // entry itself.
    computer.login_entry.present = true;
    EXPECT_TRUE(must(computer.invoke("sign_out_device")).is_null());
    EXPECT_THAT(computer.credentials.entries(), IsEmpty());
    EXPECT_FALSE(computer.login_entry.present);
    // The device id outlives the sign-out; only the token and the switches go.
    EXPECT_EQ(computer.modules().settings.load_settings(),
              (settings::Settings{.dismounted = true, .autostart = false, .device_id = "device-1"}));
    EXPECT_EQ(computer.tray_text("status"), "Signed out");
}

TEST_F(SignInCommands, RefusesAnInvalidSignInAndStoresNothing) {
    for (const auto& email : std::vector<std::string>{" ", "a:b@x", "a\tb@x", "a\u009Fb@x", std::string(321, 'a')}) {
        // Token and id are invalid here too, so the email is judged first. The next loop shows in
        // the same way that the token comes before the id.
        EXPECT_EQ(failure_of(save(email, "", "")), "The email for this computer is not valid.") << email;
    }
    for (const auto& token : std::vector<std::string>{"tsl", "TSL_a", " tsl_a", "tsl_a b", "tsl_é", "tsl_\x7F",
                                                      "tsl_" + std::string(197, 'a')}) {
        EXPECT_EQ(failure_of(save("a@x", token, "")), "The device token is not valid.") << token;
    }
    for (const auto& id : std::vector<std::string>{"", "a_b", std::string(65, 'a')}) {
        EXPECT_EQ(failure_of(save("a@x", "tsl_", id)), "The device id for this computer is not valid.") << id;
    }
    EXPECT_THAT(computer.credentials.entries(), IsEmpty());

    // The longest values that pass: 320 characters of email once the leading space is trimmed, 4 +
    // 196 = 200 of token and 64 of id. One more of any was refused above.
    must(save(" " + std::string(320, 'a'), "tsl_" + std::string(196, 'a'), std::string(64, 'a')));
}

TEST_F(SignInCommands, ASignOutThatFailsChangesNoSetting) {
    must(save("ada@example.test", "tsl_ada"));
    const auto before = computer.modules().settings.load_settings();
    // If the credential cannot be removed, the sign-out stops there, and the settings must not
    // claim that it happened.
    computer.credentials.deletes_fail = true;

    EXPECT_EQ(failure_of(computer.invoke("sign_out_device")), "Could not remove the sign-in from this computer.");
    EXPECT_EQ(computer.modules().settings.load_settings(), before);
}

}  // namespace
}  // namespace tessolar::test

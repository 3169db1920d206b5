/*
 * Checks how a sign-in is split between the settings file, which holds the email and device id,
 * and the credential store, which holds the token. The fixture's user has an in-memory store whose
 * reads, writes and deletes can be made to fail, so both halves can be examined after a call.
 * Storing and removing touch both halves, and the tests check that a failure in either one leaves
 * the earlier sign-in usable.
 */
#include "settings/account.h"

#include <gmock/gmock.h>

#include "base/support/results.h"
#include "os/support/temp_folder.h"
#include "os/temporary.h"
#include "settings/support/unreadable_file.h"
#include "settings/support/user_settings.h"

namespace tessolar::test {
namespace {

using settings::DeviceSignIn;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// The account is a reference into user, so user has to be declared before it.
struct SignIn : testing::Test {
    TempFolder folder;
    Path file = folder / "settings.json";
    UserSettings user{folder.path()};
    settings::Account& account = user.account;
    const DeviceSignIn ada{"ada@example.test", "tsl_ada"};
    const DeviceSignIn ben{"ben@example.test", "tsl_ben"};
};

TEST_F(SignIn, KeepsTheTokenOutOfTheSettingsAndTellsWhetherItChanged) {
    EXPECT_EQ(must(account.load_sign_in()), std::nullopt);

    EXPECT_TRUE(must(account.store_sign_in(ada, "one")));
    EXPECT_EQ(must(account.load_sign_in()), ada);
    EXPECT_FALSE(contents_of(file).contains(ada.token));

    // The result tells whether the email or token changed. A new device id alone gives false, but
    // it is saved all the same.
    EXPECT_FALSE(must(account.store_sign_in(ada, "two")));
    EXPECT_EQ(user.store.load_settings().device_id, "two");
    EXPECT_TRUE(must(account.store_sign_in({ada.email, "tsl_newer"}, "two")));

    EXPECT_TRUE(must(account.store_sign_in(ben, "three")));
    // Signing in as somebody else must also delete the entry of the earlier user, or ada's token
    // would stay behind.
    EXPECT_THAT(user.credentials.entries(), ElementsAre(Pair(ben.email, ben.token)));
}

TEST_F(SignIn, AMissingEntrySignsOutButAFailingStoreDoesNot) {
    user.sign_in();
    user.credentials.reads_fail = true;
    EXPECT_EQ(failure_of(account.load_sign_in()), MemoryCredentialStore::failure);
    // A store that fails says nothing about whether the token exists, so the user is not treated
    // as signed out.
    EXPECT_TRUE(account.counts_as_signed_in());
    EXPECT_TRUE(must(account.store_sign_in(ada, "one"))) << "the earlier token is unknown";

    user.credentials.reads_fail = false;
    // The token is gone but the settings still name the email. That counts as signed out, yet
    // removing still finds the email and clears it.
    must(user.credentials.credential_delete(ada.email));
    EXPECT_FALSE(account.counts_as_signed_in());
    EXPECT_EQ(must(account.remove_sign_in()), ada.email);
}

TEST_F(SignIn, RemovingKeepsTheDeviceId) {
    EXPECT_EQ(must(account.remove_sign_in()), std::nullopt);
    // With nothing to remove, no settings file is created either.
    EXPECT_THAT(names_in(folder.path()), IsEmpty());

    user.sign_in();
    EXPECT_EQ(must(account.remove_sign_in()), ada.email);
    EXPECT_EQ(user.store.load_settings(), settings::Settings{.device_id = "device-1"});
    EXPECT_THAT(user.credentials.entries(), IsEmpty());
}

TEST_F(SignIn, AFailureLeavesTheEarlierSignIn) {
    user.sign_in();
    user.credentials.writes_fail = user.credentials.deletes_fail = true;
    EXPECT_EQ(failure_of(account.store_sign_in(ben, "two")), "Could not store the sign-in on this computer.");
    EXPECT_EQ(failure_of(account.remove_sign_in()), "Could not remove the sign-in from this computer.");

    user.credentials.writes_fail = user.credentials.deletes_fail = false;
    const os::FixedTemporaryNames fixed;
    // The fixed names make the temporary path for the settings known in advance. Putting a file
    // inside it turns that path into a folder, so the settings cannot be written there. The
    // credential store works again by now, so this is the failure of the other half.
    put_file(os::FixedTemporaryNames::of(folder / "settings.json") / "in the way", "");
    EXPECT_EQ(failure_of(account.store_sign_in(ben, "two")), "Could not save the settings on this computer.");
    EXPECT_EQ(must(account.load_sign_in()), ada);
}

TEST_F(SignIn, SettingsThatCannotBeReadAreNeverOverwritten) {
    user.sign_in();
    must(user.store.set_crash_reports_setting(false));
    const auto before = contents_of(file);
    {
        // The file is unreadable while held lives. The block ends that before the contents are
        // compared below.
        const auto held = make_unreadable(file);
        // Reading falls back to the defaults, but a change must not: saving defaults plus one
        // change would wipe the stored email and the choice about crash reports.
        EXPECT_EQ(user.store.load_settings(), settings::Settings{});
        EXPECT_EQ(failure_of(user.store.set_live_autosave(true)), "Could not save the settings on this computer.");
        EXPECT_EQ(failure_of(account.store_sign_in(ben, "two")), "Could not save the settings on this computer.");
        EXPECT_EQ(failure_of(account.remove_sign_in()), "Could not remove the sign-in from this computer.");
        // This call returns nothing to check, so the comparison of the file after the block covers
        // it.
        user.start_at_login.disable_autostart();
    }
    EXPECT_EQ(contents_of(file), before);
    EXPECT_THAT(user.credentials.entries(), ElementsAre(Pair(ada.email, ada.token)));
}

TEST_F(SignIn, ARejectionRemovesOnlyTheSignInThatWasRejected) {
    user.sign_in();
    // A late rejection of an older token must not sign out somebody who has a newer one. The same
    // holds when no token is given, or when the stored token cannot be read and compared.
    EXPECT_FALSE(must(account.remove_rejected_sign_in("tsl_older")).removed);
    EXPECT_FALSE(must(account.remove_rejected_sign_in(std::nullopt)).removed);
    user.credentials.reads_fail = true;
    EXPECT_FALSE(must(account.remove_rejected_sign_in(ada.token)).removed);
    user.credentials.reads_fail = false;
    EXPECT_EQ(must(account.load_sign_in()), ada);

    EXPECT_EQ(must(account.remove_rejected_sign_in(ada.token)).email, ada.email);
    EXPECT_FALSE(account.counts_as_signed_in());
    // With no token given and none stored, the two agree, so this counts as removed.
    EXPECT_TRUE(must(account.remove_rejected_sign_in(std::nullopt)).removed);
}

}  // namespace
}  // namespace tessolar::test

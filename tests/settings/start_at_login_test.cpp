/*
 * Checks that the stored start-at-login setting and the system's login entry stay in step, using
 * an entry whose changes and queries can be made to fail.
 */
#include "settings/start_at_login.h"

#include <gtest/gtest.h>

#include "base/support/results.h"
#include "os/support/temp_folder.h"
#include "settings/support/user_settings.h"

namespace tessolar::test {
namespace {

struct StartingAtLogin : testing::Test {
    TempFolder folder;
    UserSettings user{folder.path()};
};

TEST_F(StartingAtLogin, TheSettingFollowsOnlyAChangeThatTheSystemHasMade) {
    // The entry is present and cannot be removed, so storing false would contradict what the
    // system will do at the next login.
    user.login_entry.present = user.login_entry.changes_fail = true;
    EXPECT_EQ(failure_of(user.start_at_login.set_autostart(false)), "Could not change the start-at-login setting.");
    EXPECT_TRUE(user.store.load_settings().autostart);

    user.login_entry.changes_fail = false;
    must(user.start_at_login.set_autostart(false));
    EXPECT_FALSE(user.start_at_login.is_enabled());
    EXPECT_FALSE(user.store.load_settings().autostart);
}

TEST_F(StartingAtLogin, DisablingStoresTheWishEvenWhenTheSystemRefuses) {
    // Unlike set_autostart, this call reports no failure and stores false even though the entry
    // could not be changed.
    user.login_entry.changes_fail = true;
    user.start_at_login.disable_autostart();
    EXPECT_FALSE(user.store.load_settings().autostart);
}

TEST_F(StartingAtLogin, AnEntryThatCannotBeQueriedIsLeftAloneAndCountsAsOff) {
    user.login_entry.present = user.login_entry.queries_fail = true;
    // The wish is off, but the entry's state is unknown, so syncing must not remove it.
    user.start_at_login.sync_autostart(false);
    EXPECT_TRUE(user.login_entry.present);
    EXPECT_FALSE(user.start_at_login.is_enabled());
}

}  // namespace
}  // namespace tessolar::test

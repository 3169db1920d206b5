/*
 * Checks how the text of a change listing becomes a cursor and an order to forget folders, and
 * when failed requests become a message for the user. Times are handed to `FeedHealth` by the
 * test, so nothing here waits.
 */
#include <gtest/gtest.h>

#include "drive/change_feed.h"
#include "drive/troubles.h"

namespace tessolar::drive {
namespace {

TEST(ChangeFeed, ReadsTheCursorAndTheFoldersThatChanged) {
    // Spaces around the cursor, carriage returns and blank lines go; the spaces inside `c 7` and
    // `My Demo` stay.
    const auto changes = parse_drive_changes("cursor  c 7 \r\n/Songs/My Demo\r\n\n/Samples\n");
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->cursor, "c 7");
    EXPECT_FALSE(changes->reset);
    EXPECT_EQ(changes->folders, (std::vector<std::string>{"/Songs/My Demo", "/Samples"}));
    EXPECT_EQ(forget_order(*changes), (json::Object{{"dir", "/Songs/My Demo"}, {"dir2", "/Samples"}}));

    // A reset outweighs the listed folder. Its order is an empty object, which is not the same as
    // no order, the result for a listing without folders.
    const auto reset = parse_drive_changes("cursor 8\n/Songs\nreset\n");
    ASSERT_TRUE(reset);
    EXPECT_EQ(forget_order(*reset), json::Object{}) << "everything is forgotten";
    EXPECT_EQ(forget_order(*parse_drive_changes("cursor 9\n")), std::nullopt);

    for (const auto* bad : {"Cursor 1\n", "cursor    \n/x\n", "", "\xFF"})
        EXPECT_EQ(parse_drive_changes(bad), std::nullopt);
}

TEST(ChangeFeed, FailuresWorryTheUserOnlyWhenTheyLast) {
    const Instant start{};
    FeedHealth health;
    for (int failure = 1; failure <= 4; ++failure) {
        health.note_failure(start);
        EXPECT_EQ(health.message(start + 1s), std::nullopt);
    }
    health.note_failure(start);
    EXPECT_EQ(health.message(start + 1s), trouble::unreachable) << "the fifth";

    health.note_answer();
    // The answer has ended the row of five. One failure now suffices because 10 s lie between
    // `start` and the question, where 1 s was too short.
    health.note_failure(start);
    EXPECT_EQ(health.message(start + 10s), trouble::unreachable) << "one request that ran into its time-out";
    EXPECT_EQ(health.pause(), 2s);

    health.note_blocked();
    // A failure after the block neither replaces its message nor shortens the pause of 30 s; the
    // next answer ends both.
    health.note_failure(start);
    EXPECT_EQ(health.message(start), trouble::blocked);
    EXPECT_EQ(health.pause(), 30s);
    health.note_answer();
    EXPECT_EQ(health.message(start + 1h), std::nullopt);
    EXPECT_EQ(health.pause(), 2s);
}

}  // namespace
}  // namespace tessolar::drive

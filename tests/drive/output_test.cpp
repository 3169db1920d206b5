// What is read from rclone's error output.

#include <gtest/gtest.h>

#include "drive/limits.h"
#include "drive/rclone/output.h"

namespace tessolar::drive {
namespace {

TEST(DriveOutput, ClassifiesTheCauseOfAnExit) {
    using enum DriveErrorKind;
    // Pairs of output and expected kind. A 401 outweighs a network error in the same output, as in
    // the second case. It must stand as a number of its own: `4019` is no 401, so those outputs
    // are judged by what else they say.
    const std::vector<std::pair<std::string, DriveErrorKind>> cases{
        {"ERROR : webdav root '': 401 Unauthorized", sign_in},
        {"dial tcp: lookup x: no such host\nstatus 401", sign_in},
        {"propfind failed: 401", sign_in},
        {"PROPFIND failed: 401: nope", sign_in},
        {"propfind failed: 4019 items", other},
        {"propfind failed: 4019 and then dial tcp", network},
        {"Failed to create file system: dial tcp 127.0.0.1:1: connection refused", network},
        {"403 Forbidden", other},
        {"", other},
    };
    for (const auto& [output, kind] : cases) EXPECT_EQ(classify_drive_error(output), kind) << output;

    EXPECT_TRUE(output_says_winfsp_missing("cgofuse: cannot find WinFsp"));
    // The name alone is not enough; the output has to say that it cannot be found.
    EXPECT_FALSE(output_says_winfsp_missing("WinFsp"));
    // Capitals match as well. A 403 has this question of its own because the classification above
    // gives it as `other`.
    EXPECT_TRUE(output_says_forbidden("HTTP: 403 FORBIDDEN"));
}

TEST(DriveOutput, LinesComeWholeAcrossReadsAndCharactersWithThem) {
    std::string pending;
    // The first of the two bytes of an accented letter. Without a line break nothing is given, and
    // the bytes wait in `pending`.
    EXPECT_TRUE(take_complete_lines(pending, "ERROR : Mus\xC3").empty());
    // The literals are split because a hex escape would take the `e` after it as a further digit.
    // The carriage return goes, and the blank line becomes an empty entry.
    EXPECT_EQ(take_complete_lines(pending,
                                  "\xA9"
                                  "e.wav: x\r\n\nnext"),
              (std::vector<std::string>{"ERROR : Mus\xC3\xA9"
                                        "e.wav: x",
                                        ""}));
    EXPECT_EQ(pending, "next");

    // 20000 characters without a line break are too many to keep, so the next call gives `tail`
    // without them.
    EXPECT_TRUE(take_complete_lines(pending, std::string(20000, 'x')).empty());
    EXPECT_EQ(take_complete_lines(pending, "tail\n"), std::vector<std::string>{"tail"}) << "an endless line is dropped";
}

TEST(DriveOutput, TheTailKeepsItsLastBytesFromACharacterBoundary) {
    DriveOutputTail tail;
    tail.add("\xC3");
    tail.add("\xA9");
    EXPECT_EQ(tail.text(), "\xC3\xA9") << "a character split between reads is kept whole";

    // With the two bytes already there this makes 8193, one more than is kept. Cutting one byte
    // would leave half a character, so both go and 8191 remain.
    tail.add(std::string(8191, 'a'));
    EXPECT_EQ(tail.text(), std::string(8191, 'a')) << "no half character at the start";
    // 8191 and 16 bytes make 8207; the first 15 go, and no character is split, so exactly 8192
    // remain.
    tail.add("401 Unauthorized");
    EXPECT_EQ(tail.text().size(), 8192U);
    EXPECT_TRUE(tail.text().ends_with("401 Unauthorized"));
}

TEST(DriveOutput, StorageLimitLines) {
    const auto notice = [](std::string_view line) { return parse_limit_line(line); };
    const std::string_view prefix = "2026/01/02 10:00:00 ERROR : ";
    // The notice carries the file's name without its folders, and the spaces at the end do not
    // matter.
    EXPECT_EQ(notice(std::string(prefix) + "Songs/Demo/take.wav: Failed to copy: 507 Insufficient Storage  "),
              (LimitNotice{LimitNotice::Kind::storage_full, "take.wav"}));
    // What stands between the failure and the status becomes the message, without the spaces and
    // the colon around it.
    EXPECT_EQ(notice(std::string(prefix) +
                     "big.als: upload failed:  One file can be 2 GB at most. : 413 Request Entity Too Large"),
              (LimitNotice{LimitNotice::Kind::too_large, "big.als", "One file can be 2 GB at most."}));
    EXPECT_EQ(notice(std::string(prefix) + "big.als: One file can be 1 GB: 413"),
              (LimitNotice{LimitNotice::Kind::too_large, "big.als", "One file can be 1 GB"}));
    // None of these names a file over a limit: a summary of an attempt, a 413 without a sentence
    // about size, a folder, and a line without a colon after the prefix.
    for (const std::string rest :
         {"Attempt 1/3 failed: x: 507 Insufficient Storage", "big.als: refused: 413 Payload Too Large",
          "Songs/: x: 507 Insufficient Storage", "no colon 507 Insufficient Storage"}) {
        EXPECT_EQ(notice(std::string(prefix) + rest), std::nullopt) << rest;
    }
}

}  // namespace
}  // namespace tessolar::drive

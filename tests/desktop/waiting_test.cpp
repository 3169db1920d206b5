/*
 * Checks that threads which wait for a dialog or for the main thread are let go when their
 * `Threads` is stopped, even if no answer comes.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "base/threads.h"
#include "desktop/support/main_thread.h"
#include "desktop/support/recording_dialogs.h"

namespace tessolar::test {
namespace {

TEST(Waiting, OpenDialogsDoNotHoldUpTheExitAndMayStillBeAnsweredAfterIt) {
    RecordingDialogs dialogs;
    dialogs.away = true;
    std::atomic<int> returned_as_closed = 0;
    Threads threads;
    // A dialog that ends without an answer adds 1, so the three together give 3.
    threads.spawn("box", [&] { returned_as_closed += dialogs.show_message({"Title", "Text"}) ? 0 : 1; });
    threads.spawn("file", [&] { returned_as_closed += dialogs.choose_file({"Title", "Set", "als"}) ? 0 : 1; });
    threads.spawn("folder", [&] { returned_as_closed += dialogs.choose_folder("Title") ? 0 : 1; });
    // The double notes a message after it has kept the reply, so `open_messages` is filled once
    // this returns.
    dialogs.messages.wait_for(1);
    dialogs.file_choosers.wait_for(1);
    dialogs.folder_choosers.wait_for(1);

    threads.stop_and_join();
    EXPECT_EQ(returned_as_closed, 3);
    // The asking thread has been joined by now, so this reply comes with nobody waiting for it.
    dialogs.open_messages.last().value().give(true);
}

TEST(Waiting, AQuestionToTheMainThreadIsAnsweredThereOrGivenUpAtTheExit) {
    MainThread loop;
    const auto main_thread = loop.call([] { return std::this_thread::get_id(); });
    EXPECT_EQ(ask_main_thread(loop, [] { return std::this_thread::get_id(); }), main_thread);

    // The main thread itself joins the others, and so cannot answer them.
    std::optional<int> answer = 0;
    loop.call([&] {
        Threads threads;
        threads.spawn("asking", [&] { answer = ask_main_thread(loop, [] { return 1; }); });
    });
    // The 0 from the start would mean that no result was stored, and 1 that the question was
    // answered after all.
    EXPECT_EQ(answer, std::nullopt);
}

}  // namespace
}  // namespace tessolar::test

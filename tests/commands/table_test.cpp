/*
 * Checks how the command table decodes arguments, runs a handler on the main thread or the pool,
 * and answers. The fixture calls the table on a main thread of its own and turns each answer into
 * a future, so the test thread can wait while the loop keeps running. Handlers are registered
 * under real command names, because the table refuses names that are not listed. The tests then
 * pin the error texts, the order of the checks and the threads involved.
 */
#include "commands/table.h"

#include <gtest/gtest.h>

#include <future>

#include "base/support/latch.h"
#include "base/support/results.h"
#include "desktop/support/main_thread.h"
#include "json/read.h"

namespace tessolar::commands {
namespace {

using test::failure_of;
using test::must;

struct CommandTable : testing::Test {
    // Starts a command and returns at once. The promise is shared because the callback must be
    // copyable and may outlive this call.
    std::future<Answer> begin(const std::string& name, std::string_view arguments = "{}") {
        const auto promise = std::make_shared<std::promise<Answer>>();
        auto future = promise->get_future();
        const auto respond = [this, promise](Answer answer) {
            // Answers have to arrive on the main thread, even those of commands that ran on the
            // pool.
            EXPECT_EQ(std::this_thread::get_id(), main_thread);
            promise->set_value(std::move(answer));
        };
        EXPECT_TRUE(loop.call([&] { return table.invoke_handler({name, must(json::parse(arguments))}, respond); }));
        return future;
    }
    Answer invoke(const std::string& name, std::string_view arguments = "{}") { return begin(name, arguments).get(); }

    // Stops the pool first. Members are destroyed in reverse order, so the table would otherwise
    // go while a job might still be using it.
    ~CommandTable() override { threads.stop_and_join(); }

    // Declared first since the lines below need it: the thread id is read from the running loop,
    // and the table posts to it.
    test::MainThread loop;
    const std::thread::id main_thread = loop.call([] { return std::this_thread::get_id(); });
    test::Recorded<std::string> faults;
    // Keeps the name of the job that threw and drops the exception.
    Threads threads{[this](std::string_view job, const std::exception_ptr&) { faults.add(std::string(job)); }};
    Table table{threads, loop};
};

TEST_F(CommandTable, DecodesEachKindOfArgument) {
    // Sends back what it was given, so the answer shows how each value was decoded.
    table.add("collab_resolve", on_pool,
              takes(id("id"), text("name"), flag("on"), optional_text("note"), optional_flag("sure"), any_value("any")),
              [](const auto&... arguments) { return json::Array{arguments...}; });

    EXPECT_EQ(must(invoke("collab_resolve", R"({"id":"a-1","name":"é","on":true,"note":"n","sure":false,"any":[1]})")),
              R"(["a-1","é",true,"n",false,[1]])");
    // An optional argument may be null or absent, and both reach the handler as nothing. The
    // unknown key "more" is ignored.
    EXPECT_EQ(must(invoke("collab_resolve", R"({"id":"a","name":"","on":false,"note":null,"any":null,"more":1})")),
              R"(["a","",false,null,null,null])");
    // any_value accepts null, but the key itself must be there.
    EXPECT_EQ(failure_of(invoke("collab_resolve", R"({"id":"a","name":"","on":false})")),
              "invalid args `any` for command `collab_resolve`: command collab_resolve missing required key any");
}

TEST_F(CommandTable, AnswersTheFirstBadArgumentAndRunsNothing) {
    table.add("mount", on_pool, takes(id("projectId"), id("reviewId"), optional_flag("on")),
              [](const auto&...) { ADD_FAILURE() << "the command ran"; });
    const std::string missing =
        "invalid args `projectId` for command `mount`: command mount missing required key projectId";
    // Keys are case-sensitive, so "projectid" counts as missing. Arguments are read in the
    // declared order, but the rule for ids is applied only after all have the right type: with
    // "../a" as the project and "true" as the flag, it is the flag that is reported.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"{}", missing},
        {"[]", missing},
        {R"({"projectid":"a","reviewId":7})", missing},
        {R"({"projectId":null})",
         "invalid args `projectId` for command `mount`: invalid type: null, expected a string"},
        {R"({"projectId":"a","reviewId":7})",
         "invalid args `reviewId` for command `mount`: invalid type: integer `7`, expected a string"},
        {R"({"projectId":"../a","reviewId":"b","on":"true"})",
         R"(invalid args `on` for command `mount`: invalid type: string "true", expected a boolean)"},
        {R"({"projectId":"../a","reviewId":"b"})", "That id is not valid."},
        {R"({"projectId":"a","reviewId":""})", "That id is not valid."},
    };
    for (const auto& [arguments, text] : cases) EXPECT_EQ(failure_of(invoke("mount", arguments)), text) << arguments;
}

TEST_F(CommandTable, AnswersNullForNothingAndPassesUserTextsOn) {
    // A handler that returns nothing and a Result<> that succeeds are both answered with null. A
    // failure's text is passed on as it stands, its quotes not escaped.
    table.add("mount", on_main, takes(), [] {});
    table.add("dismount", on_pool, takes(flag("works")), [](bool works) -> Result<> {
        if (!works) return fail("It \"failed\".");
        return {};
    });

    EXPECT_EQ(must(invoke("mount")), "null");
    EXPECT_EQ(must(invoke("dismount", R"({"works":true})")), "null");
    EXPECT_EQ(failure_of(invoke("dismount", R"({"works":false})")), "It \"failed\".");
}

TEST_F(CommandTable, AnExceptionIsReportedAndAnsweredAndHarmsNoLaterInvocation) {
    const auto work = [](bool throws) { return throws ? throw std::runtime_error("a secret detail") : 1; };
    table.add("mount", on_main, takes(flag("throws")), work);
    table.add("dismount", on_pool, takes(flag("throws")), work);

    for (const char* name : {"mount", "dismount"}) {
        // The exception's own text must not reach the page; the user gets a general sentence.
        EXPECT_EQ(failure_of(invoke(name, R"({"throws":true})")), "Something went wrong. Try again.");
        // Read straight after the answer, so the fault has to be recorded before the answer is
        // sent.
        EXPECT_EQ(faults.last(), name);
        EXPECT_EQ(must(invoke(name, R"({"throws":false})")), "1");
    }
}

TEST_F(CommandTable, PoolCommandsRunSideBySideAndLeaveTheMainThreadFree) {
    // Three arrivals open the latch: two pool commands that wait in it and one from the main
    // thread. Were the pool to run them one after the other, or were they to hold up the main
    // thread, the count would never reach zero and the test would hang.
    test::Latch together(3);
    table.add("mount", on_pool, takes(), [&] { together.arrive_and_wait(); });
    table.add("desktop_info", on_main, takes(), [&] {
        together.count_down();
        return std::this_thread::get_id() == main_thread;
    });

    auto first = begin("mount");
    auto second = begin("mount");
    EXPECT_EQ(must(invoke("desktop_info")), "true");
    must(first.get());
    must(second.get());
    // The latch is local, so no job may be left running when it goes.
    threads.wait_until_idle();
}

TEST_F(CommandTable, KnowsOnlyListedNamesAndEachOnce) {
    table.add("mount", on_main, takes(), [] {});

    // A name that differs only in case is unknown: the handler returns false and the callback is
    // not called.
    EXPECT_FALSE(table.invoke_handler({"Mount", {}}, [](const Answer&) { ADD_FAILURE() << "answered"; }));
    // Registering a name twice, or one that is not listed, is a programming error and throws
    // instead of answering.
    EXPECT_THROW(table.add("mount", on_main, takes(), [] {}), std::logic_error);
    EXPECT_THROW(table.add("unlisted", on_main, takes(), [] {}), std::logic_error);
}

}  // namespace
}  // namespace tessolar::commands

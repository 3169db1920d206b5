/*
 * Starts a small helper program in its various modes and checks what passes between it and its
 * parent: arguments, environment, pipes, exit codes and inherited handles. A second group of tests
 * is about lifetime, that is, who ends a child and when, and which programs survive their parent.
 * Lines printed by the helper serve as signals that it has reached a certain point, so few tests
 * depend on timing. Where the end of a process cannot be waited for directly, the tests poll with
 * eventually().
 */
#include "os/process.h"

#include <gmock/gmock.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <future>

#include "base/stop.h"
#include "base/support/eventually.h"
#include "base/support/locations.h"
#include "base/support/results.h"
#include "base/text.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/support/scoped_variable.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::Not;
using testing::StartsWith;

os::Command child_command(std::vector<std::string> arguments) {
    return {.program = built_program("os_test_child"),
            .arguments = std::move(arguments),
            .input = os::Stream::pipe,
            .output = os::Stream::pipe};
}

// Returns after the child's first line, so callers know it is running and has nothing more to
// print for five minutes.
std::unique_ptr<os::Child> start_sleeper() {
    auto child = must(os::Child::start(child_command({"sleep"})));
    EXPECT_EQ(must(child->output().read_line()), "sleeping");
    return child;
}

std::vector<std::string> printed_by(const os::Command& command) {
    const auto output = must(os::run(command)).output;
    auto pieces = split(output, '\0');
    // Each item ends with a zero, so the split yields one empty piece after the last: "a\0b\0"
    // gives "a", "b" and "".
    pieces.pop_back();
    return {pieces.begin(), pieces.end()};
}

TEST(Process, ArgumentsArriveUnchanged) {
    // Windows passes a single command line that the started program splits again, so quotes, and
    // backslashes before them, need care. `C:\my sets\` must be quoted for its space, and its last
    // backslash would then escape the closing quote unless doubled. The later entries are there
    // for wildcards, variables and shell signs, which must not be expanded or obeyed.
    const std::vector<std::string> arguments{
        "plain",
        "",
        "two words",
        "\"",
        R"(say "hi")",
        R"(C:\my sets\)",
        R"(ends\\)",
        R"(a\"b)",
        R"(a \\"b" \\)",
        "tab\tx",
        "two\nrows",
        "Café 日本🎵",
        "*",
        "%PATH% $HOME",
        "a & b | c; d",
    };
    const TempFolder folder;
    auto command = child_command({"arguments"});
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    const auto copy = folder.path() / command.program.filename();
    // std::exchange gives the old path to the copy as its source and leaves the new one in the
    // command, which then runs the copied program.
    must(os::copy_file(std::exchange(command.program, copy), copy));

    EXPECT_EQ(printed_by(command), arguments);
}

TEST(Process, TheEnvironmentIsOursWithoutTheWithheldAndWithTheAdded) {
    const ScopedVariable kept("TESSOLAR_KEPT", "é");
    const ScopedVariable replaced("TESSOLAR_REPLACED", "old");
    const ScopedVariable withheld("Secret_one", "1");
    auto command = child_command({"environment"});
    // The prefix matches "Secret_one" in spite of its different case. It applies to inherited
    // variables alone: SECRET_TWO is added on purpose below and must arrive, with the second
    // equals sign as part of its value.
    command.withheld_prefixes = {"SECRET_"};
    command.environment = {{"TESSOLAR_REPLACED", "new"}, {"SECRET_TWO", "a=b"}};

    const auto seen = printed_by(command);

    EXPECT_THAT(seen, testing::IsSupersetOf({"TESSOLAR_KEPT=é", "TESSOLAR_REPLACED=new", "SECRET_TWO=a=b"}));
    EXPECT_THAT(seen, Not(Contains("TESSOLAR_REPLACED=old")));
    EXPECT_THAT(seen, Not(Contains(StartsWith("Secret_one"))));
}

TEST(Process, RunServesAllThreePipesAtOnce) {
    // A megabyte is more than a pipe holds by default. The helper writes to both outputs as it
    // reads, so if run() sent the whole input first, or emptied one output before the other, both
    // sides would wait for ever.
    const std::string input = std::string(1 << 20, 'x') + std::string("\r\n\0\x1a end", 8);

    const auto finished = must(os::run(child_command({"echo"}), input));

    EXPECT_EQ(finished.exit_code, 7);
    EXPECT_TRUE(finished.output == input);
    EXPECT_TRUE(finished.errors == input);
}

TEST(Process, ConversesInLines) {
    const auto child = must(os::Child::start(child_command({"echo"})));
    const std::string long_line(40'000, 'y');

    // "last" has no line end, so the reader cannot tell that it is complete until the input is
    // closed.
    must(child->input().write("first\n\n" + long_line + "\nlast"));
    EXPECT_EQ(must(child->output().read_line()), "first");
    EXPECT_EQ(must(child->output().read_line()), "");
    // Ten times longer than the helper's blocks, so the line arrives in pieces that have to be
    // joined.
    EXPECT_EQ(must(child->output().read_line()), long_line);
    child->input().close();
    EXPECT_EQ(must(child->output().read_line()), "last");
    // The end is nullopt, which keeps it apart from the empty line read earlier.
    EXPECT_EQ(must(child->output().read_line()), std::nullopt);
    EXPECT_EQ(child->wait(), 7);
}

TEST(Process, RefusesWhatItCannotStartFaithfully) {
    const TempFolder folder;
    const auto missing = folder / "missing.exe";
    EXPECT_TRUE(failure_of(os::Child::start({.program = missing})).missing());
    EXPECT_TRUE(failure_of(os::start_detached({.program = missing})).missing());
    // Batch files are run by the command interpreter, which reads arguments by rules of its own,
    // so even an existing one is refused.
    EXPECT_FALSE(os::Child::start({.program = put_file(folder / "script.bat", "exit 0\r\n")}));
    // Seven bytes with a zero in the middle; the system would pass on just "cut".
    EXPECT_FALSE(os::Child::start(child_command({std::string("cut\0off", 7)})));

    auto relative = child_command({"arguments"});
    relative.program = std::filesystem::relative(relative.program);
    // Makes sure that the path does lead to a file, so the refusal below is due to its being
    // relative.
    ASSERT_TRUE(os::is_file(relative.program));
    EXPECT_FALSE(os::Child::start(relative));
}

TEST(Process, KillingFromAnotherThreadReleasesAReaderAndFailsLaterWrites) {
    const auto child = start_sleeper();
    auto rest = std::async(std::launch::async, [&] { return must(child->output().read_to_end()); });
    // nullopt means still running. The wait also gives the other thread time to block in its read.
    EXPECT_EQ(child->wait_for(20ms), std::nullopt);

    child->kill();

    EXPECT_EQ(rest.get(), "");
    // Allows no time at all: the exit must already be known, and its code must not look like
    // success.
    EXPECT_THAT(child->wait_for(0ms), testing::Optional(Not(0)));
    EXPECT_FALSE(child->input().write("anyone there?"));
    // Killing a child that has already ended must do nothing.
    child->kill();
}

TEST(Process, AStopOfTheThreadEndsAChildThatIsBeingFinished) {
    const auto child = start_sleeper();
    std::stop_source stop;
    auto finished = std::async(std::launch::async, [&] {
        // Ties the stop to this thread, where finish() is waiting. A request made before this line
        // is not lost, as the token remembers it.
        const StopScope scope(stop.get_token());
        return child->finish();
    });

    stop.request_stop();

    EXPECT_FALSE(finished.get());
    EXPECT_FALSE(os::is_running(child->id()));
}

TEST(Process, AChildOutlivesTheThreadThatStartedItButNotItsObject) {
    // On Linux the signal sent at a parent's death follows the thread that started the child, not
    // the whole process. The starting thread is done here, and the child must still be alive 200
    // ms later.
    auto child = std::async(std::launch::async, start_sleeper).get();
    const auto id = child->id();
    EXPECT_EQ(child->wait_for(200ms), std::nullopt);
    EXPECT_TRUE(os::is_running(id));

    child.reset();

    EXPECT_FALSE(os::is_running(id));
}

TEST(Process, AChildEndsWhenItsParentDiesWithoutCleaningUp) {
    const auto parent = must(os::Child::start(child_command({"abandon-a-child"})));
    const auto orphan = parse_number<std::uint32_t>(must(parent->output().read_line()).value()).value();
    ASSERT_TRUE(os::is_running(orphan));

    // Ends the parent's echo loop, after which it exits without destroying its child object.
    parent->input().close();

    // Polled because nothing here can wait for a process that is not our own child.
    EXPECT_TRUE(eventually([&] { return !os::is_running(orphan); }));
}

TEST(Process, ADetachedProgramOutlivesItsParent) {
    const TempFolder folder;
    must(os::start_detached(child_command({"detach", to_text(folder.path())})));
    ASSERT_TRUE(eventually([&] {
        // The file may not be there yet; the empty text then fails to parse and the loop tries
        // again.
        const auto parent = parse_number<std::uint32_t>(os::read_file(folder / "parent").value_or(""));
        return parent && !os::is_running(*parent);
    }));

    // Asked only once the parent is gone, so an answer can come from nobody but the detached
    // program.
    put_file(folder / "question", "");

    EXPECT_TRUE(eventually([&] { return os::exists(folder / "answer"); }));
}

TEST(Process, AChildInheritsNoSocketOfOurs) {
    using asio::ip::tcp;
    asio::io_context context;
    // Port 0 lets the system choose a free one, which is read back below.
    tcp::acceptor listener(context, {asio::ip::address_v4::loopback(), 0});
    const auto address = listener.local_endpoint();
    const auto child = start_sleeper();

    // If the sleeper had inherited the socket, the port would go on listening after this and the
    // connection would succeed.
    listener.close();

    tcp::socket caller(context);
    EXPECT_THROW(caller.connect(address), std::system_error);
}

}  // namespace
}  // namespace tessolar::test

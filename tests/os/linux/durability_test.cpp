// This program's own fsync and rename stand in front of the C library's, to see their order and to make them fail.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "base/support/results.h"
#include "os/atomic_write.h"
#include "os/file_system.h"
#include "os/support/temp_folder.h"
#include "os/temporary.h"

namespace tessolar::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

// `made` logs the watched calls in order as verb and file name, such as "rename set~test.tmp"; the
// call whose entry equals `failing` is made to fail.
struct Calls {
    std::vector<std::string> made;
    std::string failing;
};

// Null outside the tests of this fixture and on other threads, where fsync and rename then go
// straight to the kernel.
thread_local Calls* watched = nullptr;

bool fails(std::string_view verb, const Path& path, int code) {
    if (watched == nullptr) return false;
    watched->made.push_back(formatted("{} {}", verb, path.filename()));
    // Set after the formatting, which might change errno itself. Callers look at it only once a
    // call has returned -1, so setting it for calls that succeed does no harm.
    errno = code;
    return watched->made.back() == watched->failing;
}

class Durability : public testing::Test {
protected:
    // Runs after the members are initialised, so creating the folder and both files is not logged.
    // The destructor's body likewise stops the watching before the folder is removed.
    Durability() { watched = &calls; }
    ~Durability() override { watched = nullptr; }

    const os::FixedTemporaryNames fixed;
    TempFolder folder;
    Calls calls;
    Path source = put_file(folder / "source", "new");
    Path target = put_file(folder / "project/set", "old");
};

TEST_F(Durability, TheFileIsFlushedBeforeItsRenameAndEveryChangedFolderToo) {
    // "drafts" does not exist yet. Creating it changes "project", which is therefore flushed
    // first; after the rename it is the turn of "drafts", whose entries changed.
    must(os::write_json_atomic(folder / "project/drafts/queue", "new"));
    EXPECT_THAT(calls.made,
                ElementsAre("flush project", "flush queue~test.tmp", "rename queue~test.tmp", "flush drafts"));

    for (const auto copy : {os::write_file_atomic, os::copy_file_keep}) {
        calls.made.clear();
        must(copy(source, target));
        EXPECT_THAT(calls.made, ElementsAre("flush set~test.tmp", "rename set~test.tmp", "flush project"));
    }
}

TEST_F(Durability, NoFailedCallCountsAsDone) {
    for (const auto* call : {"flush set~test.tmp", "rename set~test.tmp"}) {
        calls.failing = call;
        EXPECT_FALSE(os::write_json_atomic(target, "new")) << call;
        EXPECT_FALSE(os::write_file_atomic(source, target)) << call;
        // The rename fails with EXDEV, the code for a move between two file systems. Even then the
        // target must keep its old content.
        EXPECT_FALSE(os::copy_file_keep(source, target)) << call;
        EXPECT_EQ(contents_of(target), "old");
        EXPECT_EQ(contents_of(source), "new");
        EXPECT_THAT(names_in(folder / "project"), ElementsAre("set"));
    }
    // This flush comes after the rename, when the new content may already be in place, so the test
    // asks for the reported failure and not for the old content.
    calls.failing = "flush project";
    EXPECT_THAT(failure_of(os::write_json_atomic(target, "new")), EndsWith("set: Input/output error"));
}

TEST_F(Durability, AFullDiskLeavesTheOldContent) {
    // Writing to /dev/full fails with "no space left". The fixed temporary name lets the test
    // plant this link exactly where the write will go.
    std::filesystem::create_symlink("/dev/full", os::FixedTemporaryNames::of(target));

    EXPECT_THAT(failure_of(os::write_json_atomic(target, "new")), EndsWith("set: No space left on device"));
    EXPECT_EQ(contents_of(target), "old");
}

}  // namespace
}  // namespace tessolar::test

extern "C" int fsync(int descriptor) {
    // fsync gets a bare descriptor; the link in /proc gives back the path it was opened under.
    const auto file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor));
    // Goes to the kernel directly, since a call to fsync would land in this function again.
    return tessolar::test::fails("flush", file, EIO) ? -1 : static_cast<int>(::syscall(SYS_fsync, descriptor));
}

extern "C" int rename(const char* source, const char* target) noexcept {
    // renameat is not replaced here, so it does the real work without calling back into this
    // function.
    return tessolar::test::fails("rename", source, EXDEV) ? -1 : ::renameat(AT_FDCWD, source, AT_FDCWD, target);
}

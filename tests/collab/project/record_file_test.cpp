/*
 * Checks what becomes of a project's two hint files, the hash cache and the note of the last pack,
 * when they are missing, damaged or unreadable. Each test puts the files into one of these states,
 * runs the ordinary reads and writes over them, and then looks at what is left on disk. A damaged
 * file is set aside and replaced, while one that cannot be read for the moment must keep its
 * bytes.
 */
#include "collab/project/record_file.h"

#include <gmock/gmock.h>

#include "base/sha256.h"
#include "base/support/results.h"
#include "collab/drafts/save_notes.h"
#include "collab/project/layout.h"
#include "collab/transfer/hash_cache.h"
#include "os/file_system.h"
#include "os/support/temp_folder.h"
#include "settings/support/unreadable_file.h"

namespace tessolar::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Hints : testing::Test {
    // Recognises files that were set aside by the ".damaged-" in their names, and answers their
    // contents, so that a test can see the old bytes survived.
    std::vector<std::string> damaged_copies() const {
        std::vector<std::string> copies;
        for (const auto& entry : must(os::list_folder(cache_file.parent_path()))) {
            if (entry.name.find(".damaged-") != std::string::npos) copies.push_back(contents_of(entry.path));
        }
        return copies;
    }

    /// Hashes the kick through a cache read from the file, and writes the cache back.
    void hash_the_kick() {
        auto cache = collab::read_hash_cache(folder.path(), cache_file);
        EXPECT_TRUE(collab::cached_file_hash(cache, kick, sha256_hex("boom"), 4));
        collab::save_hash_cache(cache);
    }

    // Has to stay the first member, because the two paths below are built from it.
    const TempFolder folder;
    const Path kick = put_file(folder / "Samples" / "kick.wav", "boom");
    const Path cache_file = folder / ".tessolar" / "hashes.json";
};

TEST_F(Hints, AMissingOrDamagedHintIsReplacedAfterADamagedOneIsSetAside) {
    put_file(cache_file, "{\"cut");
    hash_the_kick();
    EXPECT_THAT(damaged_copies(), ElementsAre("{\"cut"));
    EXPECT_EQ(collab::read_hash_cache(folder.path(), cache_file).entries.size(), 1U);

    must(os::remove_file(cache_file));
    hash_the_kick();
    EXPECT_EQ(collab::read_hash_cache(folder.path(), cache_file).entries.size(), 1U);
    // Still the one copy from before: a missing file leaves nothing to set aside.
    EXPECT_THAT(damaged_copies(), testing::SizeIs(1));
}

TEST_F(Hints, AHintThatCannotBeReadJustNowReadsAsNoneAndIsNotReplaced) {
    const auto set = put_file(folder / "Song.als", "take one");
    const auto mark = os::file_mark(set).value();
    collab::write_last_pack(folder.path(), set, mark, "fp1");
    put_file(cache_file, "{}");
    const auto last_pack = contents_of(collab::layout::last_pack_file(folder.path()));
    {
        // Both files stay unreadable until the block ends, so the writes inside it meet the same
        // obstacle as the reads.
        const auto held_cache = make_unreadable(cache_file);
        const auto held_note = make_unreadable(collab::layout::last_pack_file(folder.path()));
        EXPECT_EQ(collab::read_hash_cache(folder.path(), cache_file).entries.size(), 0U);
        hash_the_kick();
        EXPECT_EQ(collab::read_last_pack(folder.path(), set), std::nullopt);
        collab::write_last_pack(folder.path(), set, mark, "fp2");
    }
    EXPECT_EQ(contents_of(cache_file), "{}");
    // Neither the kick's hash nor "fp2" got through.
    EXPECT_EQ(contents_of(collab::layout::last_pack_file(folder.path())), last_pack);
    EXPECT_EQ(collab::read_last_pack(folder.path(), set), "fp1");
    EXPECT_THAT(damaged_copies(), IsEmpty());
}

}  // namespace
}  // namespace tessolar::test

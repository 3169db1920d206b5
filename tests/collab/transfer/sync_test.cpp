/*
 * Brings a project folder in line with a list of files, and checks the cache of file hashes that
 * spares reading files again. The sync tests list content from the service, run a sync under a
 * rule for files that differ, and compare the folder, the requests and the progress. The cache
 * tests read a cache, look up or insert entries, save it and read it back. On the shared project
 * both meet in one cache file: `sync` reads it afresh for each call, and `stored` shows what was
 * left there.
 */
#include "collab/transfer/sync.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "base/format.h"
#include "base/sha256.h"
#include "collab/project/record_file.h"
#include "collab/support/shared_song.h"
#include "json/write.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

using namespace collab;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

struct Sync : SharedSong {
    service::DownloadFile listed(std::string path, const std::string& bytes) {
        const auto sha256 = service.add_content(id, bytes);
        return {
            .path = std::move(path), .sha256 = sha256, .size = bytes.size(), .url = service.content_url(id, sha256)};
    }

    Result<> sync(const std::vector<service::DownloadFile>& files, const ExistingFileRule& rule) {
        auto cache = read_hash_cache(folder, cache_file);
        return sync_version_files(ada.collab, id, folder, cache, files, rule);
    }

    std::vector<std::string> progress() {
        std::vector<std::string> events;
        for (const auto& event : ada.events.events.take()) {
            const auto& p = event.payload;
            events.push_back(json::compact(json::Array{p["done"], p["total"], p["bytesDone"], p["bytesTotal"]}));
        }
        return events;
    }

    /// The cache as it is kept on disk.
    KnownMap stored() const { return must(read_record<KnownMap>(cache_file)); }

    const Path kick = folder / "Samples" / "kick.wav";
    const Path cache_file = folder / ".tessolar" / "hashes.json";
    const Path keep = folder / ".tessolar" / "before-merge" / "kept";
};

TEST_F(Sync, FetchesWhatIsMissingAndCountsTheRestAsDone) {
    // The folder has kick.wav already, and the third path differs from the second in case alone,
    // so both name one file. Two of the three thus count as done at the start, and a single
    // request brings the 5 bytes of "clap!". "twin" must not overwrite them.
    must(sync({listed("Samples/kick.wav", "boom"), listed("Prøver/音.wav", "clap!"), listed("PRØVER/音.WAV", "twin")},
              Replace{}));

    EXPECT_EQ(contents_of(folder / to_path("Prøver/音.wav")), "clap!");
    EXPECT_EQ(service.requests("GET *").size(), 1U);
    EXPECT_THAT(progress(), ElementsAre("[2,3,0,5]", "[3,3,5,5]"));
}

TEST_F(Sync, AFileThatDiffersIsLeftKeptOrReplaced) {
    // "bang" is as long as "boom", so the size does not give the difference away and the hash has
    // to. Without a rule the file stays, yet it counts as done with no bytes to fetch.
    must(sync_files_with_cache(ada.collab, id, folder, std::vector{listed("Samples/kick.wav", "bang")}, std::nullopt));
    EXPECT_EQ(contents_of(kick), "boom");
    EXPECT_THAT(progress(), ElementsAre("[1,1,0,0]"));

    must(
        sync_files_with_cache(ada.collab, id, folder, std::vector{listed("Samples/kick.wav", "bang")}, KeepCopy{keep}));
    EXPECT_EQ(contents_of(kick), "bang");
    EXPECT_EQ(contents_of(keep / "Samples" / "kick.wav"), "boom");

    must(sync({listed("Samples/kick.wav", "thud")}, Replace{}));
    EXPECT_EQ(contents_of(kick), "thud");
}

TEST_F(Sync, AChangeWhileTheDownloadComesIsInTheKeptFile) {
    // The file changes once the request has arrived, when the sync has already chosen what to
    // fetch. A copy made only before the download would hold the plain "boom" and lose the new
    // recording.
    service.inject("GET *", sandbox::fault::before([&] { put_file(kick, "boom, recorded again"); }));

    must(sync({listed("Samples/kick.wav", "bang")}, KeepCopy{keep}));

    EXPECT_EQ(contents_of(kick), "bang");
    EXPECT_EQ(contents_of(keep / "Samples" / "kick.wav"), "boom, recorded again");
}

TEST_F(Sync, AFileThatCannotBeKeptIsNotOverwritten) {
    // A file stands where the folder for copies should go, so no copy can be made and the original
    // must stay.
    put_file(keep, "in the way");
    EXPECT_THAT(failure_of(sync({listed("Samples/kick.wav", "bang")}, KeepCopy{keep})),
                testing::StartsWith("Could not create "));
    EXPECT_EQ(contents_of(kick), "boom");
}

TEST_F(Sync, AFileKeptAsideStaysInPlaceWhenItsDownloadFails) {
    service.inject("GET *", sandbox::fault::answer(500), sandbox::always());
    // The old file is copied aside, not moved, so after a failed download it is in both places.
    failure_of(sync({listed("Samples/kick.wav", "bang")}, KeepCopy{keep}));

    EXPECT_EQ(contents_of(kick), "boom");
    EXPECT_EQ(contents_of(keep / "Samples" / "kick.wav"), "boom");
}

TEST_F(Sync, AListWithAnUnsafePathChangesNothing) {
    const auto state = contents_of(folder / ".tessolar" / "state.json");
    // Windows drops a dot at the end of a folder name, so there this path would reach the
    // project's own state.json. The first entry could be written, yet it is not fetched either:
    // one bad path stops the whole list before the first request.
    EXPECT_EQ(
        failure_of(sync({listed("Samples/kick.wav", "bang"), listed(".tessolar./state.json", "{}")}, KeepCopy{keep})),
        "The project lists a file at a path this app will not write: .tessolar./state.json");

    EXPECT_EQ(contents_of(kick), "boom");
    EXPECT_EQ(contents_of(folder / ".tessolar" / "state.json"), state);
    EXPECT_TRUE(service.requests("GET *").empty());
}

TEST_F(Sync, WhatWasHashedIsRememberedEvenAfterAFailedDownload) {
    service.inject("GET *", sandbox::fault::answer(500), sandbox::always());
    // The missing new.wav makes the sync fail. The hash of kick.wav must reach the disk all the
    // same, or the next sync would have to read that file again.
    failure_of(sync({listed("Samples/kick.wav", "boom"), listed("new.wav", "new")}, Leave{}));
    EXPECT_EQ(stored().at(path_key(kick)).sha256, sha256_hex("boom"));
}

TEST_F(Sync, WhatWasDownloadedIsKnownWithoutBeingReadAgain) {
    const auto drum = listed("Samples/drum.wav", "drum");
    must(sync({drum}, Replace{}));
    const auto written = must(os::file_info(folder / "Samples" / "drum.wav"));
    EXPECT_EQ(stored().at(path_key(folder / "Samples" / "drum.wav")), (Known{.size = 4,
                                                                             .modified_ms = written.modified_ms(),
                                                                             .sha256 = drum.sha256,
                                                                             .modified_ns = written.modified_ns()}));
}

TEST_F(Sync, TheCacheIsTrustedExactlyWhileSizeAndTimeStay) {
    // A damaged record is read as an empty cache, not reported as a failure.
    put_file(cache_file, "damaged");
    auto cache = read_hash_cache(folder, cache_file);
    // A listing of 5 bytes cannot fit a file of 4, and a folder does not pass as a file even with
    // its own size given. Neither look-up adds an entry.
    EXPECT_FALSE(cached_file_hash(cache, kick, sha256_hex("boom"), 5));
    EXPECT_FALSE(cached_file_hash(cache, folder, sha256_hex(""), must(os::file_info(folder)).size));
    EXPECT_FALSE(cache.changed);
    EXPECT_TRUE(cached_file_hash(cache, kick, sha256_hex("boom"), 4));
    save_hash_cache(cache);

    const auto hashed_at = must(os::file_info(kick)).modified;
    put_file(kick, "bang");
    // The content is new, but size and time are as they were, so the look-up below still says yes
    // to the hash of "boom". A cache that avoids reading files cannot notice such a change.
    must(os::set_modified(kick, hashed_at));
    cache = read_hash_cache(folder, cache_file);
    EXPECT_TRUE(cached_file_hash(cache, kick, sha256_hex("boom"), 4));
    EXPECT_FALSE(cache.changed);

    // Within the same millisecond: a rewrite of the same size is told apart by the time's full resolution.
    must(os::set_modified(kick, hashed_at + 1us));
    // The answer is no, but the look-up has hashed the file on its way, so the entry saved next is
    // that of "bang".
    EXPECT_FALSE(cached_file_hash(cache, kick, sha256_hex("boom"), 4));
    save_hash_cache(cache);
    EXPECT_EQ(stored().at(path_key(kick)).sha256, sha256_hex("bang"));
}

TEST_F(Sync, ACacheReadInAnyOrderKeepsTheLastOfAKeyAndWhatCameSinceStandsInForIt) {
    const auto entry = [](std::uint64_t size, char digit) {
        return json::Object{{"size", size},
                            {"modified_ms", 1},
                            {"sha256", std::string(64, digit)},
                            {"modified_ns", std::uint64_t{1'000'000}}};
    };
    const auto key = [&](std::string_view name) { return path_key(folder / name); };
    const auto member = [&](std::string_view name, const json::Object& known) {
        return formatted("{}:{}", json::compact(json::Value(key(name))), json::compact(known));
    };
    // Written by hand: out of order, and "b.wav" twice.
    put_file(cache_file, formatted("{{{},{},{},{}}}", member("c.wav", entry(3, 'c')), member("b.wav", entry(1, 'a')),
                                   member("a.wav", entry(1, 'a')), member("b.wav", entry(2, 'b'))));

    auto cache = read_hash_cache(folder, cache_file);
    // Four members share three keys: the later "b.wav", of size 2, wins over the earlier one of
    // size 1.
    EXPECT_EQ(cache.entries.size(), 3U);
    ASSERT_TRUE(cache.entries.find("b.wav"));
    EXPECT_EQ(cache.entries.find("b.wav")->mark.size, 2U);
    EXPECT_FALSE(cache.entries.find("d.wav"));

    // These lie over what was read: "b.wav" hides the entry of size 2 and "d.wav" is new, so the
    // count goes from 3 to 4, not to 5.
    cache.entries.insert_or_assign("b.wav", {.mark = {.size = 20, .modified_ns = 5}, .digest = {}});
    cache.entries.insert_or_assign("d.wav", {.mark = {.size = 4, .modified_ns = 5}, .digest = {}});
    EXPECT_EQ(cache.entries.size(), 4U);
    EXPECT_EQ(cache.entries.find("b.wav")->mark.size, 20U);

    std::vector<std::pair<std::string, std::uint64_t>> entries;
    must(cache.entries.for_each(
        [&](std::string_view rest, const Hashed& hashed) { entries.emplace_back(rest, hashed.mark.size); }));
    EXPECT_THAT(entries, UnorderedElementsAre(std::pair("a.wav", 1U), std::pair("b.wav", 20U), std::pair("c.wav", 3U),
                                              std::pair("d.wav", 4U)));

    // The entries were changed directly, so the cache is marked as changed by hand before it is
    // saved.
    cache.changed = true;
    save_hash_cache(cache);
    EXPECT_EQ(stored().size(), 4U);
    EXPECT_EQ(stored().at(key("b.wav")).size, 20U);
    EXPECT_EQ(stored().at(key("c.wav")).sha256, std::string(64, 'c'));
}

TEST_F(Sync, ACacheOfManyFilesFindsEachAgainOnceWrittenAndReadBack) {
    // Enough entries that those read go to the scratch file several times over.
    constexpr std::uint64_t files = 5'000;
    const auto name = [](std::uint64_t index) { return formatted("Samples/{:04}/take {}.wav", index % 97, index); };
    // Every field follows from the index, so an entry that comes back under the wrong name is
    // noticed. Index 2345 has the name "Samples/0017/take 2345.wav", size 2345, time 2,345,000,007
    // and the value 86 in byte 9 of its digest. The 7 would be lost if only milliseconds were
    // kept.
    const auto hashed = [](std::uint64_t index) {
        Hashed entry{.mark = {.size = index, .modified_ns = index * 1'000'000 + 7}, .digest = {}};
        entry.digest[index % 32] = static_cast<char>(index % 251);
        return entry;
    };
    auto written = read_hash_cache(folder, cache_file);
    for (std::uint64_t index = 0; index < files; ++index) written.entries.insert_or_assign(name(index), hashed(index));
    written.changed = true;
    save_hash_cache(written);

    const auto cache = read_hash_cache(folder, cache_file);
    EXPECT_EQ(cache.entries.size(), files);
    for (const std::uint64_t index : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2'345}, files - 1}) {
        const auto found = cache.entries.find(name(index));
        ASSERT_TRUE(found) << index;
        EXPECT_EQ(found->mark, hashed(index).mark);
        EXPECT_EQ(found->digest, hashed(index).digest);
    }
    EXPECT_FALSE(cache.entries.find("Samples/take 5000.wav"));
}

TEST_F(Sync, AFileOutsideTheFolderIsHashedButNeverRemembered) {
    const TempFolder elsewhere;
    const auto outside = put_file(elsewhere / "kick.wav", "boom");
    auto cache = read_hash_cache(folder, cache_file);
    // The hash is worked out and compared as usual, but neither this look-up nor the explicit call
    // after it may add a file from outside the cache's folder.
    EXPECT_TRUE(cached_file_hash(cache, outside, sha256_hex("boom"), 4));
    remember_file_hash(cache, outside, os::file_mark(outside).value(), sha256_hex("boom"));
    EXPECT_FALSE(cache.changed);
}

TEST_F(Sync, AnEntryFromAnEarlierVersionWithOnlyMillisecondsIsHashedAgain) {
    const auto modified = must(os::link_info(kick)).modified;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(modified.time_since_epoch()).count();
    // The size and the millisecond fit the file, but the hash is that of other bytes and there are
    // no nanoseconds. If the entry were believed, the first look-up would say yes to "bang"; its
    // no shows that the file itself was read.
    const json::Object earlier{{"size", 4}, {"modified_ms", ms}, {"sha256", sha256_hex("bang")}};
    put_file(cache_file, json::compact(json::Object{{path_key(kick), earlier}}));

    auto cache = read_hash_cache(folder, cache_file);
    EXPECT_FALSE(cached_file_hash(cache, kick, sha256_hex("bang"), 4));
    EXPECT_TRUE(cached_file_hash(cache, kick, sha256_hex("boom"), 4));
    save_hash_cache(cache);
    EXPECT_EQ(stored().at(path_key(kick)).modified_ms, json::Uint128(static_cast<std::uint64_t>(ms)));
}

TEST(FileHash, AFileOver4GiBIsKnownByItsWholeSizeWithoutBeingRead) {
    const TempFolder folder;
    const auto big = put_file(folder / "Stems" / "Mix.wav", "");
    // This is 4,294,967,297 bytes, which becomes 1 when cut to 32 bits.
    constexpr std::uint64_t size = (std::uint64_t{1} << 32) + 1;
    std::filesystem::resize_file(big, size);
    // The time is read after the resize, because resizing changes it.
    const auto modified_ns = must(os::link_info(big)).modified_ns();

    auto cache = read_hash_cache(folder.path(), folder / "hashes.json");
    // A size cut to 32 bits would make this entry, and any listing of one byte, fit.
    remember_file_hash(cache, big, {.size = 1, .modified_ns = modified_ns}, sha256_hex("cut"));
    EXPECT_FALSE(cached_file_hash(cache, big, sha256_hex("cut"), 1));

    // This is the hash of the word "whole", not of the file's bytes. The yes below can therefore
    // come only from the entry, which shows that size and time were enough and the file was not
    // read.
    remember_file_hash(cache, big, {.size = size, .modified_ns = modified_ns}, sha256_hex("whole"));
    save_hash_cache(cache);
    auto again = read_hash_cache(folder.path(), cache.file);
    EXPECT_TRUE(cached_file_hash(again, big, sha256_hex("whole"), size));
    EXPECT_FALSE(again.changed);
}

TEST(FileHash, CoversAFileOfSeveralBuffers) {
    const TempFolder folder;
    // The different ending makes the hash depend on the last few of the 2,097,155 bytes, so a tail
    // left out would be noticed.
    const auto bytes = std::string(2 << 20, 'a') + "end";
    EXPECT_THAT(must(sha256_file(put_file(folder / "take.wav", bytes))),
                testing::FieldsAre(sha256_hex(bytes), bytes.size()));
    EXPECT_THAT(failure_of(sha256_file(folder / "gone.wav")), testing::StartsWith("Could not read "));
}

}  // namespace
}  // namespace tessolar::test

/*
 * Runs single and parallel downloads from the sandbox service into a folder on Ada's computer and
 * checks what lies there afterwards. The fixture puts content on the service and builds items from
 * its address, hash, target and size. Most tests then inject faults for the coming requests, start
 * `fetch` or `fetch_all`, and look at the failure, the folder's names or the pauses that the test
 * clock recorded. A part file left behind would show as an extra name in the folder.
 */
#include "collab/transfer/download.h"

#include <gmock/gmock.h>

#include <atomic>
#include <set>

#include "base/support/eventually.h"
#include "base/support/latch.h"
#include "collab/support/shared_song.h"
#include "os/environment.h"
#include "os/file.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

using namespace collab;
namespace fault = sandbox::fault;
using testing::ElementsAre;

constexpr auto offline_text = "Cannot reach Tessolar. Check your connection and try again.";

struct Download : SharedSong {
    // Neither the target nor its folder is made here. Two calls with one name but different bytes
    // give items that compete for the same target.
    DownloadItem item_of(std::string_view name, const std::string& bytes) {
        const auto sha256 = service.add_content(id, bytes);
        return {service.content_url(id, sha256), sha256, target_folder / to_path(name), bytes.size()};
    }

    std::vector<DownloadItem> numbered_items(int count) {
        std::vector<DownloadItem> items;
        for (int number = 0; number < count; ++number) {
            items.push_back(item_of(formatted("{}.wav", number), formatted("take {:03}", number)));
        }
        return items;
    }

    Result<> fetch(const DownloadItem& item) { return download_files(ada.collab, item.url, item.target, item.sha256); }

    Result<> fetch_all(const std::vector<DownloadItem>& items, std::size_t workers) {
        TRY(download_parallel(ada.collab, items, workers, [&](const auto& so_far) { progress.add(so_far); }));
        return {};
    }

    const Path target_folder = ada.home / "New/Prøver";
    const std::string take = std::string(3 << 20, 'a') + "end";
    Recorded<DownloadProgress> progress;
};

TEST_F(Download, MakesItsFolderAndClearsAwayWhatACutOffDownloadLeft) {
    const auto item = item_of("音.wav", take);
    must(fetch(item));
    EXPECT_TRUE(contents_of(item.target) == take);

    // The number in this name is not this process's own, so the file looks like one that another
    // process left. The download that follows has no bytes at all and must still replace the
    // target.
    put_file(target_folder / to_path(formatted("音.wav~{:x}-7.part", os::process_id() + 1)), take);
    must(fetch(item_of("音.wav", "")));
    EXPECT_EQ(contents_of(item.target), "");
    EXPECT_THAT(names_in(target_folder), ElementsAre("音.wav"));
}

TEST_F(Download, TwoDownloadsOfOneFileAtOnceNeverPutAMixOfThemInPlace) {
    const std::array versions{item_of("kick.wav", std::string(2 << 20, 'x')),
                              item_of("kick.wav", std::string(2 << 20, 'y'))};
    const std::set<std::string> whole{"old", std::string(2 << 20, 'x'), std::string(2 << 20, 'y')};
    put_file(versions[0].target, "old");
    // A target that cannot be read counts too, because the empty text that stands in for it is not
    // among the whole ones.
    int mixed = 0;
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> running = 2;
        Latch start(2);
        const auto download = [&](const DownloadItem& item) {
            start.arrive_and_wait();
            std::ignore = fetch(item);
            --running;
        };
        ScopedThread one([&] { download(versions[0]); });
        ScopedThread other([&] { download(versions[1]); });
        // What lies at the target's name is whole at every moment, whichever download put it there.
        while (running > 0) mixed += static_cast<int>(!whole.contains(os::read_file(versions[0].target).value_or("")));
        one.join();
        other.join();
    }
    EXPECT_EQ(mixed, 0) << "reads of the target that found neither its old file nor a whole download";
    EXPECT_THAT(names_in(target_folder), ElementsAre("kick.wav"));
}

TEST_F(Download, LeavesTheOldFileWhenThreeAttemptsFail) {
    const std::vector<std::pair<sandbox::Fault, std::string>> cases{
        {fault::damage(), "A file was damaged in transfer."},
        {fault::answer(403), "Storage refused the download (403)."},
        {fault::drop(), offline_text},
        {fault::break_off(), offline_text},
        {fault::stall(), offline_text},
    };
    const auto item = item_of("kick.wav", take);
    put_file(item.target, "old");

    for (const auto& [go_wrong, text] : cases) {
        if (text == offline_text) ada.collab.service.http.stall_timeout = 100ms;
        service.clear_faults();
        service.inject("GET *", go_wrong, sandbox::always());

        EXPECT_EQ(failure_of(fetch(item)), text);
        EXPECT_EQ(contents_of(item.target), "old");
        EXPECT_THAT(names_in(target_folder), ElementsAre("kick.wav"));
    }
    // Three attempts have two pauses between them, so five cases make ten.
    EXPECT_EQ(clock.sleeps().size(), 2 * cases.size());
}

TEST_F(Download, SaysWhereItCouldNotWrite) {
    const auto item = item_of("kick.wav", "kick");
    // This turns the target's own name into a folder with something in it, so the finished
    // download cannot take its place. The one name expected below is that folder, with no part
    // file beside it.
    put_file(item.target / "in the way", "");
    EXPECT_THAT(failure_of(fetch(item)), testing::StartsWith(formatted("Could not write {}: ", item.target)));
    EXPECT_THAT(names_in(target_folder), ElementsAre("kick.wav"));
}

TEST_F(Download, FetchesSideBySideAndReportsEachFile) {
    const auto items = numbered_items(20);
    // The first requests wait for one another, so the test gets past them only if that many
    // downloads are open together.
    Latch all_asking(download_workers);
    service.inject("GET *", fault::before([&] { all_asking.arrive_and_wait(); }), sandbox::times(download_workers));
    must(fetch_all(items, download_workers));

    EXPECT_EQ(contents_of(items[13].target), "take 013");
    // Zero is put in by hand; 21 distinct values then mean that each count from 1 to 20 was
    // reported. Twenty files of 8 bytes make the 160.
    std::set<std::uint64_t> counts{0};
    for (const auto& so_far : progress.all()) counts.insert(so_far.files_done);
    EXPECT_EQ(counts.size(), 21U);
    EXPECT_THAT(progress.last(), testing::Optional(testing::FieldsAre(20, 20, 160, 160)));
}

TEST_F(Download, ByteProgressFallsBackWithAFailedAttempt) {
    const std::vector items{item_of("take.wav", take)};
    const auto shows = [&](const std::function<bool(std::uint64_t)>& expected) {
        return eventually([&] {
            clock.advance(250ms);
            const auto shown = progress.last();
            return shown && expected(shown->bytes_done);
        });
    };
    // The faults are used in order: the first attempt stalls partway, and the second is held until
    // this latch opens. Between the two lies a stretch in which the bytes shown must be back at 0.
    Latch second_attempt(1);
    ada.collab.service.http.stall_timeout = 2s;
    service.inject("GET *", fault::stall());
    service.inject("GET *", fault::before([&] { second_attempt.wait(); }));

    ScopedThread download([&] { must(fetch_all(items, 1)); });
    EXPECT_TRUE(shows([](auto bytes) { return bytes > 0; }));
    EXPECT_TRUE(shows([](auto bytes) { return bytes == 0; }));
    second_attempt.count_down();
    download.join();
    EXPECT_EQ(progress.last().value().bytes_done, take.size());
}

TEST_F(Download, BeginsNoFurtherFileAfterAFailure) {
    const auto items = numbered_items(5);
    // The pattern ends in the third item's hash, so the other items would be served. With one
    // worker, 0 and 1 are in place by then, and 3 and 4 must not be begun.
    service.inject("GET *" + items[2].sha256, fault::answer(404), sandbox::always());

    EXPECT_EQ(failure_of(fetch_all(items, 1)), "Storage refused the download (404).");
    EXPECT_THAT(names_in(target_folder), ElementsAre("0.wav", "1.wav"));
    EXPECT_THAT(clock.sleeps(), ElementsAre(2s, 10s));
}

TEST_F(Download, EndsAtOnceAndAsAFailureWhenItsThreadIsToStop) {
    const auto items = numbered_items(3);
    service.inject("GET *", fault::stall(), sandbox::always());
    {
        const ScopedThread download([&] { EXPECT_FALSE(fetch_all(items, 2)); });
        // Both workers must have a request open before the block ends, since the end of the
        // ScopedThread is what breaks them off.
        ASSERT_TRUE(service.wait_for_requests("GET *", 2));
    }
    EXPECT_TRUE(names_in(target_folder).empty());
}

}  // namespace
}  // namespace tessolar::test

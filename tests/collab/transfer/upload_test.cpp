/*
 * Sends files from Ada's computer to the sandbox storage by three kinds of request: a check that
 * asks which hashes are lacking, a PUT for a file that is, and a commit of what was sent. The
 * tests inject faults into these requests, then read the recorded requests, the committed hashes,
 * the progress pairs and the pauses on the test clock. The last test takes UploadList by itself,
 * which turns a project's manifest into batches of files to offer.
 */
#include "collab/transfer/upload.h"

#include <gmock/gmock.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "base/sha256.h"
#include "collab/support/shared_song.h"
#include "json/read.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

using namespace collab;
namespace fault = sandbox::fault;
using testing::ElementsAre;
using testing::Pair;

struct Upload : SharedSong {
    UploadFile file_of(const std::string& bytes) {
        // A new number for each call lets equal bytes lie at two paths. Hash and size come from
        // the bytes given, so a test can change or remove the file afterwards and keep the old
        // listing.
        const auto path = put_file(ada.home / formatted("Prøver/{}.wav", ++files_made), bytes);
        return {.path = path, .sha256 = sha256_hex(bytes), .size = bytes.size()};
    }

    service::ApiResult<> upload(const std::vector<UploadFile>& files) {
        return upload_blobs(ada.collab, ada.client, id, files,
                            [&](auto done, auto total) { progress.emplace_back(done, total); });
    }

    std::vector<std::size_t> batch_sizes(std::string_view pattern) {
        std::vector<std::size_t> sizes;
        for (const auto& request : service.requests(pattern)) {
            sizes.push_back(must(json::parse(request.body))["files"].elements().size());
        }
        return sizes;
    }

    int files_made = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    /// Several pieces long.
    const std::string take = std::string(3 << 20, 'a') + "end";
};

TEST_F(Upload, SendsOnlyWhatStorageLacksAndThatOnce) {
    // Storage has "boom" since the first version, and both copies of `take` share a hash, so four
    // files make three to count and two to send. The empty file is sent like any other.
    must(upload({file_of("boom"), file_of(take), file_of(""), file_of(take)}));

    EXPECT_EQ(service.requests("PUT *").size(), 2U);
    EXPECT_EQ(service.requests("PUT *").at(0).headers.at("content-type"), "application/octet-stream");
    EXPECT_TRUE(service.content(sha256_hex(take)) == take);
    EXPECT_TRUE(service.is_committed(id, sha256_hex(take)));
    EXPECT_TRUE(service.is_committed(id, sha256_hex("")));
    EXPECT_THAT(progress, ElementsAre(Pair(1, 3), Pair(2, 3), Pair(3, 3)));
}

TEST_F(Upload, AsksInBatchesAndCommitsThoseThatSentAnything) {
    std::vector<UploadFile> files;
    for (int number = 0; number < 1001; ++number) {
        const auto bytes = std::to_string(number);
        const bool is_new = number == 7 || number == 1000;
        // Files that storage has get no path, so an attempt to read one would fail the upload. The
        // new ones, 7 and 1000, fall into the first and third batch; the second sends nothing and
        // so makes no commit.
        files.push_back(is_new ? file_of(bytes) : UploadFile{{}, service.add_content(id, bytes), bytes.size()});
    }
    must(upload(files));

    EXPECT_THAT(batch_sizes("*/blobs/check"), ElementsAre(500, 500, 1));
    EXPECT_THAT(batch_sizes("*/blobs/commit"), ElementsAre(1, 1));
    EXPECT_THAT(progress.back(), Pair(1001, 1001));
}

TEST_F(Upload, AProjectsSetAndFilesAreListedAndOfferedABatchAtATime) {
    const auto set_bytes = song();
    put_file(set, set_bytes);
    engine::Manifest manifest{.set = {.path = "Song.als", .sha256 = sha256_hex(set_bytes), .size = set_bytes.size()}};
    for (int number = 0; number < 600; ++number) {
        const auto name = formatted("Samples/{}.wav", number);
        const auto bytes = std::to_string(number);
        put_file(folder / name, bytes);
        manifest.files.push_back({.path = name, .sha256 = sha256_hex(bytes), .size = bytes.size()});
    }
    must(upload_set_and_files(ada.collab, ada.client, id, folder, set, manifest));

    // The set and 600 files make 601 entries, hence batches of 500 and 101.
    EXPECT_THAT(batch_sizes("*/blobs/check"), ElementsAre(500, 101));
    EXPECT_TRUE(service.is_committed(id, sha256_hex(set_bytes)));
    EXPECT_TRUE(service.is_committed(id, sha256_hex("599")));
    const auto last = ada.events.payloads("collab://progress").back();
    EXPECT_EQ(last["done"], 601U);
    EXPECT_EQ(last["total"], 601U);
}

TEST_F(Upload, SendsNothingThatItWasNotGiven) {
    must(upload({}));
    EXPECT_TRUE(service.requests().empty());

    const auto stranger = formatted(R"({{"missing":[{{"sha256":"00","uploadUrl":"{}/x"}}]}})", service.origin());
    // The answer asks for a hash that was never offered. It is passed over, and the upload
    // succeeds with the check as its single request.
    service.inject("*/blobs/check", fault::answer(200, stranger));
    must(upload({file_of("new")}));
    EXPECT_EQ(service.requests().size(), 1U);
}

TEST_F(Upload, OutlastsTwoFailedAttempts) {
    service.inject("PUT *", fault::break_off());
    service.inject("PUT *", fault::damage());
    must(upload({file_of(take)}));

    EXPECT_THAT(clock.sleeps(), ElementsAre(2s, 10s));
    EXPECT_TRUE(service.is_committed(id, sha256_hex(take)));
}

TEST_F(Upload, GivesUpAfterTheThirdWithItsReason) {
    const auto file = file_of("new");
    const auto reason = [&] {
        const auto error = failure_of(upload({file}));
        EXPECT_EQ(error.error, "upload_failed");
        EXPECT_EQ(error.status, 0);
        return error.message;
    };

    // Three faults match the three attempts, so none is left over for the next case.
    service.inject("PUT *", fault::answer(403), sandbox::times(3));
    EXPECT_EQ(reason(), "Storage refused the upload (403).");

    ada.collab.service.http.stall_timeout = 50ms;
    service.inject("PUT *", fault::hang(), sandbox::times(3));
    EXPECT_EQ(reason(), "Cannot reach Tessolar. Check your connection and try again.");

    must(os::remove_file(file.path));
    EXPECT_THAT(reason(), testing::StartsWith(formatted("Could not read {}: ", file.path)));
    EXPECT_TRUE(service.requests("*/blobs/commit").empty());
}

TEST_F(Upload, SendsSeveralAtOnceAndCommitsNothingOnceOneFails) {
    // Each body waits a little for another to arrive beside it, which one at a time never does.
    struct InFlight {
        std::mutex mutex;
        std::condition_variable changed;
        int now = 0;
        int most = 0;
    };
    const auto in_flight = std::make_shared<InFlight>();
    service.inject(
        "PUT *",
        [in_flight](sandbox::Request& request, const sandbox::Handler& serve) {
            {
                // The lock ends with this block. Held while `serve` runs, it would keep other
                // bodies from being counted as they arrive.
                std::unique_lock lock(in_flight->mutex);
                in_flight->most = std::max(in_flight->most, ++in_flight->now);
                in_flight->changed.notify_all();
                // The limit of 2 seconds lets an upload that sends one body at a time go on and
                // fail at the check of `most`, where a wait without end would hang.
                in_flight->changed.wait_for(lock, 2s, [&] { return in_flight->most > 1; });
            }
            auto response = serve(request);
            const std::scoped_lock lock(in_flight->mutex);
            --in_flight->now;
            return response;
        },
        sandbox::always());
    const std::vector files{file_of("one"), file_of("two"), file_of("three"), file_of("gone")};
    must(os::remove_file(files.back().path));

    EXPECT_THAT(failure_of(upload(files)).message, testing::StartsWith("Could not read"));
    EXPECT_GT(in_flight->most, 1);
    EXPECT_TRUE(service.requests("*/blobs/commit").empty());
}

TEST_F(Upload, AChangedFileNeverArrivesWholeEvenAtStorageThatChecksNothing) {
    // The storage may still be receiving a body that the client has given up on when the test ends.
    const auto whole_bodies = std::make_shared<std::atomic<int>>(0);
    const auto trusting = [whole_bodies](sandbox::Request& request, const sandbox::Handler&) {
        *whole_bodies += request.receive([](std::string_view) { return true; }) ? 1 : 0;
        return sandbox::empty_response();
    };
    service.inject("PUT *", trusting, sandbox::always());

    // The cases are a change that keeps the size, a file grown by 4 bytes, a file cut short, and
    // the same for small files. "tock" is as long as "tick", so only the hash can tell, and it
    // must do so before the body is complete.
    const std::vector<std::pair<std::string, std::string>> changes{
        {take, 'b' + take.substr(1)}, {take, take + "more"}, {take, "short"}, {"tick", "tock"}, {"tick", ""}};
    for (const auto& [listed, present] : changes) {
        const auto file = file_of(listed);
        put_file(file.path, present);

        const auto error = failure_of(upload({file}));
        EXPECT_EQ(error.error, file_changed_code);
        EXPECT_EQ(error.message,
                  formatted("{} changed after the set was saved. Save the set in Live again.", file.path));
    }
    EXPECT_EQ(*whole_bodies, 0);
    // A changed file is reported at once: another attempt would read the same wrong bytes.
    EXPECT_TRUE(clock.sleeps().empty());
    EXPECT_TRUE(service.requests("*/blobs/commit").empty());
}

TEST_F(Upload, HashesAfreshWhenStorageRedirects) {
    // A 307 makes the client send the same body again, here to the same target. The file is then
    // read from its start a second time, and a hash carried on from the first pass would cover its
    // bytes twice and no longer fit. No pause is expected, as a redirect is not a failed attempt.
    service.inject("PUT *", [](sandbox::Request& request, const sandbox::Handler&) {
        request.receive([](std::string_view) { return true; });
        return sandbox::Response{.status = 307, .headers = {{"Location", request.target}}};
    });
    must(upload({file_of(take)}));
    EXPECT_TRUE(service.is_committed(id, sha256_hex(take)));
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(Upload, TheListHoldsTheSetAndOnlyFilesOfTheFolder) {
    // The file exists, so "../secret" is left out for its place outside the folder and not because
    // it is missing.
    put_file(folder.parent_path() / "secret", "");
    const engine::Manifest manifest{
        .files = {{.path = "../secret"}, {.path = "gone.wav"}, {.path = "Samples"}, {.path = "Samples/kick.wav"}}};

    UploadList whole(folder, set, manifest);
    // The count is the set and all four listed files, before any is looked at. Missing files,
    // folders and paths that lead outside drop out later, in `next`.
    EXPECT_EQ(whole.entries(), 5U);
    EXPECT_THAT(must(whole.next(SIZE_MAX)),
                ElementsAre(testing::Field(&UploadFile::path, set),
                            testing::Field(&UploadFile::path, folder / "Samples" / "kick.wav")));

    // A batch at a time: the set is the list's first entry, and a batch past its end is empty.
    UploadList batches(folder, set, manifest);
    EXPECT_THAT(must(batches.next(1)), ElementsAre(testing::Field(&UploadFile::path, set)));
    // These two entries are "../secret" and "gone.wav", which both drop out. An empty batch
    // therefore does not mean that the list has ended: the next call still gives kick.wav.
    EXPECT_THAT(must(batches.next(2)), testing::IsEmpty());
    EXPECT_THAT(must(batches.next(2)), ElementsAre(testing::Field(&UploadFile::path, folder / "Samples" / "kick.wav")));
    EXPECT_THAT(must(batches.next(500)), testing::IsEmpty());
}

}  // namespace
}  // namespace tessolar::test

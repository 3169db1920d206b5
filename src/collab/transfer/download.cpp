#include "collab/transfer/download.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <utility>

#include "base/scope_exit.h"
#include "base/sha256.h"
#include "base/threads.h"
#include "collab/project/record_file.h"
#include "collab/transfer/attempts.h"
#include "collab/transfer/set_pieces.h"
#include "os/atomic_write.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/replace.h"
#include "os/temporary.h"

namespace tessolar::collab {
namespace {

using ByteCounter = std::atomic<std::uint64_t>;

constexpr Duration progress_period = 250ms;

/// Writes the body to the disk and answers its hash. `on_piece` hears the length of each piece.
Result<std::string> save_body(http::Response& response, const Path& file,
                              const std::function<void(std::size_t)>& on_piece) {
    auto writer = os::FileWriter::create(file);
    if (!writer) return fail(unwritable(file, writer.error()));

    Sha256 digest;
    while (true) {
        const auto piece = response.read();
        if (!piece) return fail(service::offline_error().message);
        if (piece->empty()) break;
        digest.add(*piece);
        if (const auto written = writer->write(*piece); !written) return fail(unwritable(file, written.error()));
        on_piece(piece->size());
    }
    if (const auto finished = writer->finish(); !finished) return fail(unwritable(file, finished.error()));
    return digest.finish();
}

/// Another program may write the file until it is replaced, and a kept copy has to hold exactly what was replaced.
Result<void, os::Error> move_into_place(const Path& part, const DownloadItem& item) {
    if (!item.kept) return os::rename_path(part, item.target);
    TRY(os::create_folders(item.kept->parent_path()));
    TRY(os::move_in_keeping(part, item.target, *item.kept));
    return {};
}

/// One attempt, which answers the mark of the file put in place. A failed one leaves nothing behind, and takes its
/// bytes off the counter again.
Result<std::optional<os::FileMark>> download_blob(const http::Client& storage, const DownloadItem& item,
                                                  ByteCounter& bytes) {
    TRY(os::ensure_parent_folder(item.target));
    auto part = os::Temporary::file(os::temporary_beside(item.target, ".part"));
    std::uint64_t counted = 0;
    ScopeExit uncount([&] { bytes -= counted; });

    auto response = storage.send({.url = item.url, .piece_size = item.piece_size});
    if (!response) return fail(service::offline_error().message);
    if (response->status() >= 400) return fail("Storage refused the download ({}).", response->status());

    const auto count = [&](std::size_t length) {
        counted += length;
        bytes += length;
    };
    TRY_ASSIGN(const auto sha256, save_body(*response, part.path(), count));
    if (sha256 != item.sha256) return fail("A file was damaged in transfer.");
    // A rename keeps the file's size and time, so the mark taken now is the one that the target bears until it is
    // written again.
    const auto placed = os::file_mark(part.path());
    if (const auto moved = move_into_place(part.path(), item); !moved) {
        return fail(unwritable(item.target, moved.error()));
    }
    part.keep();
    uncount.dismiss();
    return placed;
}

Result<std::optional<os::FileMark>> download_blob_with_retries(Clock& clock, const http::Client& storage,
                                                               const DownloadItem& item, ByteCounter& bytes) {
    return with_retries(
        clock, [&] { return download_blob(storage, item, bytes); },
        [](const auto& fetched) { return fetched.has_value(); });
}

/// Makes the new names survive a power cut, and clears away what cut-off downloads left, once for each folder rather
/// than for each file.
Result<> flush_target_folders(std::span<const DownloadItem> items) {
    std::set<Path> folders;
    for (const auto& item : items) folders.insert(item.target.parent_path());
    for (const auto& folder : folders) {
        if (const auto flushed = os::flush_folder(folder); !flushed) return fail(unwritable(folder, flushed.error()));
        os::remove_leftovers(folder);
    }
    return {};
}

/// What the workers of one parallel download share with the thread that reports on them.
class Downloads {
public:
    Downloads(Collab& collab, std::span<const DownloadItem> items)
        : clock_(collab.clock), storage_(collab.service.http), items_(items), placed_(items.size()) {}

    void run(std::size_t workers) {
        const ScopeExit announce_end([this] {
            ended_ = true;
            news_.raise();
        });
        outcome_ = run_each_parallel(workers, items_.size(), [this](std::size_t index) { return fetch(index); });
    }

    /// Reports each finished file, and a change of the bytes now and then, until `run` ends or a download has failed.
    void report(const std::function<void(const DownloadProgress&)>& on_progress) {
        DownloadProgress shown{.files_total = items_.size()};
        for (const auto& item : items_) shown.bytes_total += item.size;

        for (bool ended = false; !ended && !stop_requested();) {
            clock_.wait_for(news_, progress_period);
            ended = ended_;
            const auto files_done = files_done_.load();
            const auto bytes_before = std::exchange(shown.bytes_done, std::min(bytes_.load(), shown.bytes_total));
            if (failed()) return;

            if (shown.files_done == files_done && shown.bytes_done != bytes_before) on_progress(shown);
            while (shown.files_done < files_done) {
                ++shown.files_done;
                on_progress(shown);
            }
        }
    }

    /// Once `run` has ended: the first failure, if a download failed.
    [[nodiscard]] const Result<>& outcome() const { return outcome_; }

    /// Once `run` has ended.
    [[nodiscard]] PlacedMarks placed() && { return std::move(placed_); }

private:
    Result<> fetch(std::size_t index) {
        auto fetched = download_blob_with_retries(clock_, storage_, items_[index], bytes_);
        if (!fetched) {
            failed_ = true;
            return fail(std::move(fetched).error());
        }
        placed_[index] = *fetched;
        ++files_done_;
        news_.raise();
        return {};
    }

    [[nodiscard]] bool failed() const { return failed_; }

    Clock& clock_;
    http::Client storage_;
    std::span<const DownloadItem> items_;
    /// Each worker writes only the places of the items that it took.
    PlacedMarks placed_;

    std::atomic<std::uint64_t> files_done_ = 0;
    ByteCounter bytes_ = 0;
    std::atomic<bool> failed_ = false;
    Result<> outcome_;
    std::atomic<bool> ended_ = false;
    Signal news_;
};

}  // namespace

Result<> download_files(Collab& collab, std::string_view url, const Path& target, std::string_view sha256) {
    const DownloadItem item{
        .url = std::string(url), .sha256 = std::string(sha256), .target = target, .piece_size = set_piece_size};
    ByteCounter bytes = 0;
    TRY(download_blob_with_retries(collab.clock, http::Client(collab.service.http), item, bytes));
    return flush_target_folders({&item, 1});
}

Result<PlacedMarks> download_parallel(Collab& collab, std::span<const DownloadItem> items, std::size_t workers,
                                      const std::function<void(const DownloadProgress&)>& on_progress) {
    if (items.empty()) return PlacedMarks{};

    Downloads downloads(collab, items);
    ScopedThread running([&] { downloads.run(std::clamp<std::size_t>(workers, 1, items.size())); });
    if (on_progress) downloads.report(on_progress);
    running.join();

    TRY(downloads.outcome());
    TRY(flush_target_folders(items));
    return std::move(downloads).placed();
}

}  // namespace tessolar::collab

// The most memory, in MiB, that reading a service answer of 100 MB takes, against the resident size of the record that
// it yields. The answer is a version's download, from nginx on loopback.

#include "base/text.h"
#include "collab/project/record_file.h"
#include "os/file.h"
#include "service/answers.h"
#include "service/client.h"
#include "transfer/storage.h"
#include "transfer/workspace.h"

namespace tessolar::bench {
namespace {

constexpr std::uint64_t answer_size = 100'000'000;
constexpr std::string_view answer_path = "/download.json";
constexpr std::string_view small_answer_path = "/small.json";

/// A file as storage lists it, with an address signed as a cloud store's are, which makes it a few hundred bytes long.
std::string file_entry(std::string_view origin, std::size_t number) {
    const auto sha256 = formatted("{0:016x}{0:016x}{0:016x}{0:016x}", number * 0x9E37'79B9'7F4A'7C15);
    return formatted(R"({{"path":"Samples/Recorded/Session {}/Take {} (bounced).wav","sha256":"{}","size":{},)"
                     R"("url":"{}/tessolar-blobs/{}?X-Amz-Algorithm=AWS4-HMAC-SHA256)"
                     R"(&X-Amz-Credential=AKIAIOSFODNN7EXAMPLE%2F20261230%2Feu-central-1%2Fs3%2Faws4_request)"
                     R"(&X-Amz-Date=20261230T051500Z&X-Amz-Expires=3600&X-Amz-SignedHeaders=host)"
                     R"(&X-Amz-Signature={}"}})",
                     number / 100, number, sha256, 44'100 * number, origin, sha256, sha256);
}

/// Writes a download answer of at least `size` bytes, piece by piece, and answers how many files it lists.
Result<std::size_t> write_answer(const Path& file, std::string_view origin, std::uint64_t size) {
    TRY_ASSIGN(auto writer, plainly(os::FileWriter::create(file)));
    std::string piece = formatted(R"({{"set":{{"name":"Song.als","sha256":"{}","size":1,"url":"{}/set"}},"files":[)",
                                  std::string(64, 'a'), origin);
    std::uint64_t written = 0;
    std::size_t count = 0;
    while (written < size) {
        if (count > 0) piece += ',';
        piece += file_entry(origin, count++);
        if (piece.size() < mib) continue;
        TRY(plainly(writer.write(piece)));
        written += piece.size();
        piece.clear();
    }
    piece += R"(],"live":{"creator":"Ableton Live 12.1","release":"12.1"}})";
    TRY(plainly(writer.write(piece)));
    TRY(plainly(writer.close()));
    return count;
}

/// A figure of this process's memory from /proc/self/status, in MiB.
Result<double> memory_mib(std::string_view figure) {
    TRY_ASSIGN(const auto status, collab::read_text("/proc/self/status"));
    for (const auto line : split(status, '\n')) {
        if (!line.starts_with(figure)) continue;
        if (const auto kib = parse_number<std::uint32_t>(trim(line.substr(figure.size()), ": \tkB"))) {
            return *kib / 1024.0;
        }
    }
    return fail("the system does not tell {}", figure);
}

/// Makes the peak start again from what the process holds now.
Result<> reset_peak() {
    return plainly(os::write_file("/proc/self/clear_refs", "5"));
}

struct Sizes {
    double peak = 0;
    double record = 0;
};

Result<Sizes> read_answer(const Storage& storage, std::size_t file_count) {
    service::ApiClient client(storage.origin(), "Basic YmVuY2g6YmVuY2g=", {.user_agent = "Tessolar desktop"});
    TRY(client.api_get<service::Download>(small_answer_path));  // The client's own set-up is no part of an answer.

    TRY_ASSIGN(const double before, memory_mib("VmRSS"));
    TRY(reset_peak());
    auto download = client.api_get<service::Download>(answer_path);
    if (!download) return fail("the answer was not read: {}", download.error().message);
    if (download->files.size() != file_count) return fail("files were lost");
    TRY_ASSIGN(const double peak, memory_mib("VmHWM"));
    TRY_ASSIGN(const double after, memory_mib("VmRSS"));
    return Sizes{.peak = peak - before, .record = after - before};
}

Result<int> measure_memory(const Path& folder) {
    TRY_ASSIGN(const auto storage, Storage::start(folder));
    TRY_ASSIGN(const auto file_count,
               write_answer(folder / to_path(answer_path.substr(1)), storage.origin(), answer_size));
    TRY(write_answer(folder / to_path(small_answer_path.substr(1)), storage.origin(), 1));

    // Both sides come from one reading: the record cannot be measured without reading it.
    Sizes sizes;
    return measure({.name = "answer-memory",
                    .at_most = 1.1,
                    .rounds = 1,
                    .warms_up = false,
                    .ours = [&]() -> Result<double> {
                        TRY_ASSIGN(sizes, read_answer(storage, file_count));
                        return sizes.peak;
                    },
                    .reference = [&]() -> Result<double> { return sizes.record; }});
}

}  // namespace
}  // namespace tessolar::bench

int main() {
    return tessolar::bench::in_workspace(tessolar::bench::measure_memory);
}

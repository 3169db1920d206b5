// Milliseconds to hash 200 files of 5 MiB, against `openssl dgst -sha256`.

#include "collab/transfer/hash_cache.h"
#include "transfer/workspace.h"

namespace tessolar::bench {
namespace {

Result<> hash_all(const std::vector<collab::UploadFile>& files) {
    for (const auto& file : files) {
        TRY_ASSIGN(const auto hash, collab::sha256_file(file.path));
        if (hash.sha256 != file.sha256) return fail("{} has another hash", file.path);
    }
    return {};
}

Result<int> measure_hash(const Path& folder) {
    TRY_ASSIGN(const auto files, make_samples(folder, 200, 5 * mib));
    return measure({.name = "hash",
                    .at_most = 1.1,
                    .ours = [&] { return milliseconds_for([&] { return hash_all(files); }); },
                    .reference = [&] { return milliseconds_for([&] { return hash_with_openssl(files); }); }});
}

}  // namespace
}  // namespace tessolar::bench

int main() {
    return tessolar::bench::in_workspace(tessolar::bench::measure_hash);
}

// Milliseconds to upload 200 files of 5 MiB, hashed on their way, against `curl -T` and `openssl dgst -sha256`.

#include "transfer/computer.h"
#include "transfer/storage.h"
#include "transfer/workspace.h"

namespace tessolar::bench {
namespace {

Result<int> measure_upload(const Path& folder) {
    TRY_ASSIGN(const auto storage, Storage::start(folder));
    TRY_ASSIGN(const auto files, make_samples(folder / "project", 200, 5 * mib));
    TRY(storage.ask_for(files));
    Computer computer(storage.origin());

    std::vector<std::string> curl_arguments{"--silent", "--fail", "--noproxy", "*"};
    for (const auto& file : files) {
        curl_arguments.insert(curl_arguments.end(), {"-T", to_text(file.path), storage.upload_url(file)});
    }

    const auto timed = [&](const std::function<Result<>()>& upload) -> Result<double> {
        TRY_ASSIGN(const auto time, milliseconds_for(upload));
        TRY(storage.take_uploads(files));
        return time;
    };
    const auto ours = [&]() -> Result<> {
        TRY(upload_blobs(computer.collab, computer.client, "p", files));
        return {};
    };
    const auto reference = [&]() -> Result<> {
        TRY(run_tool("curl", curl_arguments));
        return hash_with_openssl(files);
    };
    return measure({.name = "upload",
                    .at_most = 1.1,
                    .ours = [&] { return timed(ours); },
                    .reference = [&] { return timed(reference); }});
}

}  // namespace
}  // namespace tessolar::bench

int main() {
    return tessolar::bench::in_workspace(tessolar::bench::measure_upload);
}

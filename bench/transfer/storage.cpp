/*
 * Stands up nginx on a free loopback port as the far end of transfers. Downloads are plain files
 * below its folder, uploads are PUTs stored under their hash, and the answer to a check of
 * contents is the file `missing.json`, which `ask_for` writes. So for uploads `ask_for` comes
 * before a run, and `take_uploads` after it.
 */
#include "transfer/storage.h"

#include "base/clock.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "os/tcp.h"
#include "transfer/workspace.h"

namespace tessolar::bench {
namespace {

// One process, so that it runs as whoever runs the benchmark. Relative paths are below the folder given with -p.
constexpr std::string_view configuration = R"(
daemon off;
master_process off;
pid nginx.pid;
events {{}}
http {{
    access_log off;
    log_not_found off;
    sendfile on;
    keepalive_requests 1000000;
    client_max_body_size 0;
    client_body_buffer_size 1m;
    client_body_temp_path incoming;
    proxy_temp_path incoming;
    fastcgi_temp_path incoming;
    uwsgi_temp_path incoming;
    scgi_temp_path incoming;
    server {{
        listen 127.0.0.1:{};
        root .;
        location /uploads/ {{ dav_methods PUT; create_full_put_path on; }}
        # The service answers a list of blobs once it has read it, and the client takes an answer that comes sooner
        # for a failure. So these read the body first, to hand it to a mirror that drops it, and then answer through
        # the error of a file that is not there.
        location ~ /blobs/check$ {{ mirror /drop; mirror_request_body on; error_page 404 405 =200 /missing.json; }}
        location ~ /blobs/commit$ {{ mirror /drop; mirror_request_body on; error_page 404 405 =204 /missing.json; }}
        location = /drop {{ internal; return 204; }}
    }}
}}
)";

// Port 0 lets the system choose. The listener closes on return, which leaves the number for nginx
// to bind.
Result<std::uint16_t> free_port() {
    TRY_ASSIGN(const auto listener, os::TcpListener::on_loopback(0));
    return listener->port();
}

Result<> await_listening(os::Child& server, std::uint16_t port) {
    // After a failed connection this waits up to 10 ms for the process to exit, so a server that
    // dies at its start ends the loop with its exit code instead of being retried forever.
    while (!os::TcpStream::connect_loopback(port)) {
        if (const auto exit_code = server.wait_for(10ms)) return fail("nginx exited with {}", *exit_code);
    }
    return {};
}

}  // namespace

Result<Storage> Storage::start(const Path& folder) {
    TRY_ASSIGN(const auto port, free_port());
    // Formatting fills in the port and turns the doubled braces into single ones.
    TRY(os::write_json_atomic(folder / "nginx.conf", formatted(configuration, port)));

    Storage storage;
    storage.folder_ = folder;
    storage.origin_ = formatted("http://127.0.0.1:{}", port);
    TRY_ASSIGN(storage.server_,
               plainly(os::Child::start({.program = "/usr/sbin/nginx",
                                         .arguments = {"-p", to_text(folder), "-c", "nginx.conf", "-e", "stderr"},
                                         .errors = os::Stream::ours})));
    TRY(await_listening(*storage.server_, port));
    return storage;
}

// The server's root is `folder_`, so `files/a.wav` below it has the URL path `/files/a.wav`.
std::string Storage::download_url(const Path& file) const {
    return formatted("{}/{}", origin_, collab::rel_set_path(folder_, file));
}

std::string Storage::upload_url(const collab::UploadFile& file) const {
    return download_url(uploads_folder() / file.sha256);
}

Result<> Storage::ask_for(std::span<const collab::UploadFile> files) const {
    json::Array missing;
    for (const auto& file : files) {
        missing.emplace_back(json::Object{{"sha256", file.sha256}, {"uploadUrl", upload_url(file)}});
    }
    return collab::write_record(folder_ / "missing.json", json::Object{{"missing", missing}});
}

Result<> Storage::take_uploads(std::span<const collab::UploadFile> files) const {
    // Emptying a file changes its size, so each hash may appear once: a second entry of more than
    // 0 bytes would find 0 and fail.
    for (const auto& file : files) TRY(check_and_empty(uploads_folder() / file.sha256, file.size));
    // nginx makes the folder anew on the next PUT, through `create_full_put_path`.
    return set_aside(uploads_folder());
}

}  // namespace tessolar::bench

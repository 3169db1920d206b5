// How a request and the client's options are put to libcurl.

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/path.h"
#include "http/transfer.h"

namespace tessolar::http {
namespace {

// Each transfer has both buffers, and several run at once: larger ones carried a gigabyte no faster over loopback,
// while a large answer filled them whole. A short request or answer gets buffers to its measure: libcurl makes them
// anew for each transfer, and a flow that sends many small requests would otherwise churn through megabytes.
constexpr long receive_buffer_size = 128L * 1024;
constexpr long send_buffer_size = 256L * 1024;
constexpr long least_buffer_size = 16L * 1024;

long buffer_size_for(std::uint64_t content, long largest) {
    return static_cast<long>(
        std::clamp<std::uint64_t>(content, least_buffer_size, static_cast<std::uint64_t>(largest)));
}

Transfer& transfer_of(void* context) {
    return *static_cast<Transfer*>(context);
}

/// To libcurl "Name:" means "leave this header out", and "Name;" an empty value.
std::string line_of(const Header& header) {
    const bool is_blank = header.value.find_first_not_of(" \t") == std::string::npos;
    return is_blank ? header.name + ';' : header.name + ": " + header.value;
}

}  // namespace

void Transfer::set(CURLoption option, auto value) {
    if (setup_outcome_ == CURLE_OK) setup_outcome_ = curl_easy_setopt(easy_.get(), option, value);
}

void Transfer::set_connection(const Url& url) {
    set(CURLOPT_URL, url.text.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connect_timeout.count()));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_QUICK_EXIT, 1L);  // Giving up does not wait for a name lookup to end.
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (url.is_loopback()) set(CURLOPT_PROXY, "");

    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // As in browsers, a revoked certificate is refused, but not one whose revocation list is out of reach.
    set(CURLOPT_SSL_OPTIONS, long{CURLSSLOPT_REVOKE_BEST_EFFORT});
    if (!options_.extra_authority.empty()) set(CURLOPT_CAINFO, to_text(options_.extra_authority).c_str());
}

void Transfer::set_headers(const std::vector<Header>& headers) {
    const auto add = [this](const std::string& line) {
        curl_slist* lines = curl_slist_append(header_lines_.get(), line.c_str());
        if (lines == nullptr) setup_outcome_ = CURLE_OUT_OF_MEMORY;
        if (!header_lines_) header_lines_.reset(lines);
    };
    for (const auto& header : headers) add(line_of(header));
    add("Expect:");  // Else a large body waits up to a second for a go-ahead that not every server sends.
    set(CURLOPT_HTTPHEADER, header_lines_.get());
    if (!options_.user_agent.empty()) set(CURLOPT_USERAGENT, options_.user_agent.c_str());
}

void Transfer::set_body(const Request& request, std::shared_ptr<const std::string> body) {
    if (request.method == Method::del) set(CURLOPT_CUSTOMREQUEST, "DELETE");
    if (request.method == Method::get || request.method == Method::del) return;

    upload_text_ = std::move(body);
    upload_file_ = request.file_body;
    set(CURLOPT_UPLOAD_BUFFERSIZE,
        buffer_size_for(std::min<std::uint64_t>(body_size(), piece_size_), send_buffer_size));
    set(CURLOPT_UPLOAD, 1L);
    set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body_size()));
    if (request.method == Method::post) set(CURLOPT_CUSTOMREQUEST, "POST");
}

void Transfer::set_callbacks() {
    set(CURLOPT_ERRORBUFFER, error_text_.data());
    for (const auto context :
         {CURLOPT_PREREQDATA, CURLOPT_HEADERDATA, CURLOPT_WRITEDATA, CURLOPT_READDATA, CURLOPT_SEEKDATA}) {
        set(context, static_cast<void*>(this));
    }

    const curl_prereq_callback on_connected = [](void* context, char*, char*, int, int) {
        transfer_of(context).connected_ = true;
        return CURL_PREREQFUNC_OK;
    };
    const curl_write_callback on_header = [](char* data, std::size_t, std::size_t size, void* context) {
        transfer_of(context).on_header_line({data, size});
        return size;
    };
    const curl_write_callback on_body = [](char* data, std::size_t, std::size_t size, void* context) {
        return transfer_of(context).take_body({data, size});
    };
    const curl_read_callback on_upload = [](char* data, std::size_t, std::size_t size, void* context) {
        return transfer_of(context).fill_upload({data, size});
    };
    // libcurl starts over when a connection that it reused turns out to be dead.
    const curl_seek_callback on_seek = [](void* context, curl_off_t offset, int origin) {
        const bool moved = origin == SEEK_SET && transfer_of(context).seek_upload(static_cast<std::uint64_t>(offset));
        return moved ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
    };
    set(CURLOPT_PREREQFUNCTION, on_connected);
    set(CURLOPT_HEADERFUNCTION, on_header);
    set(CURLOPT_WRITEFUNCTION, on_body);
    set(CURLOPT_READFUNCTION, on_upload);
    set(CURLOPT_SEEKFUNCTION, on_seek);
}

Result<void, Failure> Transfer::set_up(const Url& url, const Request& request,
                                       std::shared_ptr<const std::string> body) {
    if (!connections_ || !easy_) return std::unexpected(failure_for(CURLE_FAILED_INIT));
    set_callbacks();
    set_connection(url);
    set_headers(request.headers);
    piece_size_ = request.piece_size;
    set_body(request, std::move(body));
    // What libcurl has read into this buffer and could not hand over while a whole piece waited, it keeps in a copy
    // until the next read: a buffer no larger than a piece keeps that copy small too.
    set(CURLOPT_BUFFERSIZE, buffer_size_for(piece_size_, receive_buffer_size));
    if (!seek_upload(0)) setup_outcome_ = CURLE_READ_ERROR;
    if (setup_outcome_ != CURLE_OK) return std::unexpected(failure_for(setup_outcome_));

    if (curl_multi_add_handle(connections_.get(), easy_.get()) != CURLM_OK) {
        return std::unexpected(failure_for(CURLE_FAILED_INIT));
    }
    return {};
}

}  // namespace tessolar::http

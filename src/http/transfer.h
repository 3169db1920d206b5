#pragma once

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <memory>

#include "base/result.h"
#include "http/connection_pool.h"
#include "http/request.h"
#include "http/url.h"

namespace tessolar::http {

/// One request to one address, and its answer. It moves only while its owner waits in one of its calls.
class Transfer {
public:
    using Time = std::chrono::steady_clock::time_point;

    Transfer(std::shared_ptr<ConnectionPool> pool, const Options& options, Time deadline);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    /// Sends the request to `url`, whatever its own says, with `body` in place of its own, and waits for the status and
    /// the headers.
    Result<void, Failure> start(const Url& url, const Request& request, std::shared_ptr<const std::string> body);

    [[nodiscard]] int status() const { return status_; }
    /// Whether all of the request's body had gone out when the answer came.
    [[nodiscard]] bool answered_whole_body() const { return answered_whole_body_; }
    [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
    Result<std::string_view, Failure> read();

private:
    // Setting up, in transfer_setup.cpp.
    void set(CURLoption option, auto value);
    void set_connection(const Url& url);
    void set_headers(const std::vector<Header>& headers);
    void set_body(const Request& request, std::shared_ptr<const std::string> body);
    void set_callbacks();
    Result<void, Failure> set_up(const Url& url, const Request& request, std::shared_ptr<const std::string> body);

    // What libcurl calls.
    void on_header_line(std::string_view line);
    void make_room_for_a_piece();
    std::size_t take_body(std::string_view bytes);
    std::size_t fill_upload(std::span<char> buffer);
    bool seek_upload(std::uint64_t offset);

    /// Moves what bytes can move without waiting.
    void advance();
    /// Moves bytes until `is_enough` holds. It also returns when the answer is complete.
    Result<void, Failure> advance_until(auto is_enough);
    [[nodiscard]] Result<void, Failure> check_stop_and_deadline() const;
    [[nodiscard]] std::uint64_t progress() const;
    [[nodiscard]] std::uint64_t body_size() const;
    [[nodiscard]] std::uint64_t body_bytes_sent() const;
    [[nodiscard]] Failure failure_for(CURLcode code) const;

    std::shared_ptr<ConnectionPool> pool_;
    Options options_;
    Time deadline_;

    std::shared_ptr<const std::string> upload_text_;  ///< None for a request without a body.
    std::optional<FileBody> upload_file_;
    std::uint64_t upload_offset_ = 0;
    std::optional<std::string> upload_failure_;

    bool connected_ = false;
    int status_ = 0;  ///< 0 until the last header of the final answer has arrived.
    bool answered_whole_body_ = false;
    std::vector<Header> headers_;
    std::string body_;  ///< What arrived since the last `read`.
    std::size_t piece_size_ = default_piece_size;
    bool body_was_read_ = false;
    bool paused_ = false;
    std::uint64_t received_ = 0;
    std::optional<CURLcode> outcome_;

    CURLcode setup_outcome_ = CURLE_OK;
    std::array<char, CURL_ERROR_SIZE> error_text_{};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_lines_{nullptr, curl_slist_free_all};
    ConnectionPool::Connections connections_;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy_;
};

}  // namespace tessolar::http

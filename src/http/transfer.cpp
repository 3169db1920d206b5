#include "http/transfer.h"

#include <algorithm>
#include <stop_token>
#include <utility>

#include "base/stop.h"
#include "base/text.h"
#include "os/environment.h"

namespace tessolar::http {
namespace {

using std::chrono::steady_clock;

constexpr int first_final_status = 200;

std::unexpected<Failure> failed(Failure::Kind kind, std::string text) {
    return std::unexpected(Failure{.kind = kind, .text = std::move(text)});
}

/// How long to wait for the socket. Winsock tells only once that there is room to send again, and libcurl can miss
/// it; an upload would then stand still until the wait is over, so on Windows waits are short.
int wait_limit_until(Transfer::Time time) {
    constexpr std::chrono::milliseconds longest(os::on_windows ? 20 : 60'000);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(time - steady_clock::now());
    return static_cast<int>(std::clamp(left, std::chrono::milliseconds::zero(), longest).count());
}

}  // namespace

Transfer::Transfer(std::shared_ptr<ConnectionPool> pool, const Options& options, Time deadline)
    : pool_(std::move(pool)),
      options_(options),
      deadline_(deadline),
      connections_(pool_->borrow()),
      easy_(curl_easy_init(), curl_easy_cleanup) {}

Transfer::~Transfer() {
    if (!connections_) return;
    curl_multi_remove_handle(connections_.get(), easy_.get());  // Closes a connection whose answer is unfinished.
    easy_.reset();
    pool_->give_back(std::move(connections_));
}

Result<void, Failure> Transfer::advance_until(auto is_enough) {
    const std::stop_callback wake_on_stop(current_stop_token(), [this] { curl_multi_wakeup(connections_.get()); });
    auto stall_deadline = steady_clock::now() + options_.stall_timeout;
    while (!is_enough() && !outcome_) {
        TRY(check_stop_and_deadline());
        const auto before = progress();
        advance();
        if (is_enough() || outcome_) break;

        // Connecting has a time-out of its own, which libcurl watches.
        if (progress() != before || !connected_) stall_deadline = steady_clock::now() + options_.stall_timeout;
        if (steady_clock::now() >= stall_deadline) return failed(Failure::Kind::timeout, "The connection stalled");
        const int limit = wait_limit_until(std::min(stall_deadline, deadline_));
        if (curl_multi_poll(connections_.get(), nullptr, 0, limit, nullptr) != CURLM_OK) outcome_ = CURLE_RECV_ERROR;
    }
    if (is_enough() || outcome_ == CURLE_OK) return {};
    return std::unexpected(failure_for(outcome_.value_or(CURLE_RECV_ERROR)));
}

Result<void, Failure> Transfer::start(const Url& url, const Request& request, std::shared_ptr<const std::string> body) {
    TRY(set_up(url, request, std::move(body)));
    TRY(advance_until([this] { return status_ != 0; }));
    if (status_ == 0) return std::unexpected(failure_for(CURLE_WEIRD_SERVER_REPLY));
    return {};
}

std::optional<std::string> Transfer::header(std::string_view name) const {
    const auto found = std::ranges::find(headers_, to_ascii_lower(name), &Header::name);
    if (found == headers_.end()) return std::nullopt;
    return found->value;
}

Result<std::string_view, Failure> Transfer::read() {
    if (std::exchange(body_was_read_, true)) body_.clear();
    TRY(advance_until([this] { return !body_.empty(); }));

    // What else has already arrived is taken along, so that the caller's writes are large.
    for (std::size_t before = 0; !outcome_ && before < body_.size() && body_.size() < piece_size_;) {
        before = body_.size();
        advance();
    }
    return body_;
}

void Transfer::on_header_line(std::string_view line) {
    received_ += line.size();
    if (status_ != 0) return;  // A trailer.

    if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        headers_.push_back(
            {to_ascii_lower(line.substr(0, colon)), std::string(trim(line.substr(colon + 1), ascii_white_space))});
    } else if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status >= first_final_status) {
            status_ = static_cast<int>(status);
            answered_whole_body_ = body_bytes_sent() >= body_size();
            make_room_for_a_piece();
        } else {
            headers_.clear();
        }
    }
}

/// Once for the whole answer, so that a piece does not grow through ever larger copies of itself.
void Transfer::make_room_for_a_piece() {
    curl_off_t length = -1;
    curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    const bool length_known = length >= 0 && static_cast<std::uint64_t>(length) < piece_size_;
    body_.reserve(length_known ? static_cast<std::size_t>(length) : piece_size_);
}

/// On a fast network libcurl would go on delivering for tens of megabytes. Once paused, it offers the bytes again. A
/// piece grows past its size only by what came at once into an empty one.
std::size_t Transfer::take_body(std::string_view bytes) {
    paused_ = !body_.empty() && body_.size() + bytes.size() > piece_size_;
    if (paused_) return CURL_WRITEFUNC_PAUSE;
    body_ += bytes;
    received_ += bytes.size();
    return bytes.size();
}

std::size_t Transfer::fill_upload(std::span<char> buffer) {
    const auto size = body_size();
    const auto wanted = std::min<std::uint64_t>(buffer.size(), size - std::min(size, upload_offset_));
    if (wanted == 0) return 0;

    const auto count = upload_file_ ? upload_file_->file->read(buffer.first(wanted))
                                    : upload_text_->copy(buffer.data(), wanted, upload_offset_);
    if (!count || *count == 0) {
        upload_failure_ = count ? "The file is shorter than expected" : count.error().text;
        return CURL_READFUNC_ABORT;
    }
    if (upload_file_ && upload_file_->approve && !upload_file_->approve(upload_offset_, {buffer.data(), *count})) {
        upload_failure_ = "The file's content was not approved";
        return CURL_READFUNC_ABORT;
    }
    upload_offset_ += *count;
    return *count;
}

bool Transfer::seek_upload(std::uint64_t offset) {
    upload_offset_ = offset;
    if (!upload_file_) return true;
    const auto moved = upload_file_->file->seek(offset);
    if (!moved) upload_failure_ = moved.error().text;
    return moved.has_value();
}

void Transfer::advance() {
    if (std::exchange(paused_, false)) {
        if (const auto resumed = curl_easy_pause(easy_.get(), CURLPAUSE_CONT); resumed != CURLE_OK) outcome_ = resumed;
        if (outcome_) return;
    }
    int count = 0;
    if (curl_multi_perform(connections_.get(), &count) != CURLM_OK) outcome_ = CURLE_RECV_ERROR;
    const CURLMsg* message = curl_multi_info_read(connections_.get(), &count);
    if (message != nullptr && message->msg == CURLMSG_DONE) outcome_ = message->data.result;
}

Result<void, Failure> Transfer::check_stop_and_deadline() const {
    if (current_stop_token().stop_requested()) return failed(Failure::Kind::stopped, "The request was stopped");
    if (steady_clock::now() >= deadline_) return failed(Failure::Kind::timeout, "The request took too long");
    return {};
}

std::uint64_t Transfer::body_size() const {
    if (upload_file_) return upload_file_->size;
    return upload_text_ ? upload_text_->size() : 0;
}

std::uint64_t Transfer::body_bytes_sent() const {
    curl_off_t sent = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_SIZE_UPLOAD_T, &sent);
    return static_cast<std::uint64_t>(sent);
}

/// A number that grows whenever a byte goes out or comes in.
std::uint64_t Transfer::progress() const {
    return body_bytes_sent() + received_;
}

Failure Transfer::failure_for(CURLcode code) const {
    if (upload_failure_) return {.kind = Failure::Kind::file, .text = *upload_failure_};
    return {
        .kind = code == CURLE_OPERATION_TIMEDOUT ? Failure::Kind::timeout : Failure::Kind::connection,
        .text = error_text_.front() != '\0' ? error_text_.data() : curl_easy_strerror(code),
    };
}

}  // namespace tessolar::http

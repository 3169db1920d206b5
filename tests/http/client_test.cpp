/*
 * Drives the HTTP client against real servers on loopback ports and checks both sides: what the
 * caller gets back and what the server noted. Most tests send through fetch, which makes a new
 * client and reads the whole body; tests about pieces, limits or reuse read the response
 * themselves. The fixture's server runs obey, so the query of a URL scripts the status and the
 * redirect. Tests of silence, broken bodies or early answers start further servers.
 */
#include "http/client.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <future>

#include "base/encoding.h"
#include "base/random.h"
#include "base/stop.h"
#include "base/support/results.h"
#include "base/threads.h"
#include "http/loopback_server.h"
#include "os/support/scoped_variable.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

using namespace std::chrono_literals;
using http::Method;
using Kind = http::Failure::Kind;

constexpr std::size_t plenty = std::size_t{64} << 20;

/// Sends through a client of its own, whose connection is closed by the time that the body is returned.
Result<std::string, http::Failure> fetch(http::Request request, http::Options options = {}) {
    // The client is a temporary, so the response must stay readable after its client is gone.
    TRY_ASSIGN(auto response, http::Client(std::move(options)).send(std::move(request)));
    return response.read_all(plenty);
}

/// Echoes the body, with the status and the Location that the query names.
void obey(const httplib::Request& request, httplib::Response& response) {
    // httplib has decoded the parameters by now, so a `to` that holds a query of its own must be
    // percent-encoded by the test. Without `status` the answer is 200.
    if (request.has_param("status")) response.status = std::stoi(request.get_param_value("status"));
    if (request.has_param("to")) response.set_header("Location", request.get_param_value("to"));
    response.set_content(request.body, "application/octet-stream");
}

/// Promises `promised` bytes, and sends `sent` of them one by one before it hangs up.
LoopbackServer::Handler drip(std::size_t promised, std::size_t sent, std::chrono::milliseconds pause) {
    return [=](const httplib::Request&, httplib::Response& response) {
        // The promised size becomes the Content-Length. httplib asks again until the offset
        // reaches it, and a false from the provider ends the connection: with 10 promised and 3
        // sent, the call at offset 3 hangs up seven bytes short.
        response.set_content_provider(promised, "text/plain", [=](std::size_t offset, auto, httplib::DataSink& sink) {
            std::this_thread::sleep_for(pause);
            return offset < sent && sink.write("x", 1);
        });
    };
}

/// A server that takes requests and answers none while it exists.
struct SilentServer {
    std::promise<void> end;
    // `end` must be declared first, as this takes its future. The future is shared because a
    // handler must be copyable, which std::future is not.
    LoopbackServer server{[ended = end.get_future().share()](const auto&, auto&) { ended.wait(); }};
    // Runs before the server's own destructor, which waits for its handlers; without the value
    // they would never return.
    ~SilentServer() { end.set_value(); }
};

class HttpClient : public testing::Test {
protected:
    LoopbackServer server{obey};
    TempFolder folder;
};

TEST_F(HttpClient, SendsEachMethodWithItsHeadersAndBody) {
    // The explicit length of 3 keeps the zero byte in one body; from the bare literal the string
    // would end at "{".
    const std::tuple<Method, std::string, std::string> cases[]{
        {Method::get, "GET", ""},   {Method::del, "DELETE", ""},
        {Method::post, "POST", ""}, {Method::post, "POST", std::string("{\0}", 3)},
        {Method::put, "PUT", "x"},
    };
    for (const auto& [method, name, body] : cases) {
        const http::Request request{method, server.url("/a%20b?c=d"), {{"X-Note", "hi"}}, body};
        EXPECT_EQ(must(fetch(request, {.user_agent = "Tester"})), body);

        const auto seen = server.seen().back();
        EXPECT_EQ(seen.method, name);
        EXPECT_EQ(seen.target, "/a%20b?c=d");
        EXPECT_EQ(seen.get_header_value("X-Note"), "hi");
        EXPECT_EQ(seen.get_header_value("User-Agent"), "Tester");
        EXPECT_FALSE(seen.has_header("Content-Type"));
    }
}

TEST_F(HttpClient, AnErrorStatusIsAnAnswerWhoseBodyCanBeLimited) {
    const http::Client client({});
    const http::Request request{.method = Method::post, .url = server.url("/?status=409"), .body = "behind"};

    auto response = must(client.send(request));

    EXPECT_EQ(response.status(), 409);
    // Names are looked up without regard to case. The 6 counts the bytes of "behind", which just
    // fit a limit of 6 and exceed one of 5.
    EXPECT_EQ(response.header("CONTENT-length"), "6");
    EXPECT_EQ(must(response.read_all(6)), "behind");
    EXPECT_EQ(failure_of(must(client.send(request)).read_all(5)).kind, Kind::too_large);
}

TEST_F(HttpClient, StreamsALargeFileUpAndItsEchoDownInBoundedPieces) {
    const auto bytes = random_bytes(std::size_t{9} << 20);
    // The file is 11 bytes longer than the size that the request gives, so only the first 9 MiB
    // may go out.
    auto file = must(os::FileReader::open(put_file(folder / "kick.wav", bytes + "grown since")));
    const http::Client client({});

    auto response =
        must(client.send({.method = Method::put, .url = server.url(), .file_body = {{&file, bytes.size()}}}));

    std::string echo;
    // An empty piece marks the end of the body. With each below 2 MiB, the 9 MiB arrive in at
    // least five.
    for (auto piece = must(response.read()); !piece.empty(); piece = must(response.read())) {
        EXPECT_LT(piece.size(), 2 << 20);
        echo += piece;
    }
    EXPECT_TRUE(echo == bytes);
}

TEST_F(HttpClient, MovesABodyBothWaysInPiecesNoLargerThanTheRequestAsks) {
    const auto bytes = random_bytes(std::size_t{1} << 20);
    auto file = must(os::FileReader::open(put_file(folder / "kick.wav", bytes)));
    const http::Client client({});
    // The same reader serves both rounds, so an upload has to start at the file's beginning, not
    // where the last one ended. At 20,000 bytes a piece, 1 MiB takes at least 53 pieces.
    for (const std::size_t piece_size : {std::size_t{20'000}, http::default_piece_size}) {
        std::size_t largest_sent = 0;
        const auto approve = [&](std::uint64_t, std::string_view piece) {
            largest_sent = std::max(largest_sent, piece.size());
            return true;
        };
        auto response = must(client.send({.method = Method::put,
                                          .url = server.url(),
                                          .file_body = {{.file = &file, .size = bytes.size(), .approve = approve}},
                                          .piece_size = piece_size}));
        std::string echo;
        for (auto piece = must(response.read()); !piece.empty(); piece = must(response.read())) {
            EXPECT_LE(piece.size(), piece_size);
            echo += piece;
        }
        EXPECT_TRUE(echo == bytes) << piece_size;
        EXPECT_LE(largest_sent, piece_size);
    }
}

TEST_F(HttpClient, ASlowReaderGetsAllOfABodyOfUnknownLength) {
    for (const int size : {1 << 20, (1 << 20) + 20'000, 3 << 20}) {
        const auto bytes = random_bytes(static_cast<std::size_t>(size));
        const LoopbackServer chunking([&](const auto&, httplib::Response& response) {
            // A chunked body carries no Content-Length, so sink.done() is what tells the client
            // that it is complete.
            response.set_chunked_content_provider("audio/wav", [&](std::size_t, httplib::DataSink& sink) {
                sink.write(bytes.data(), bytes.size());
                sink.done();
                return true;
            });
        });
        auto response = must(http::Client({}).send({.url = chunking.url()}));
        std::this_thread::sleep_for(50ms);  // Lets the end of the body arrive before its start is read.
        EXPECT_TRUE(must(response.read_all(plenty)) == bytes) << size;
    }
}

TEST_F(HttpClient, AFileShorterThanPromisedFailsTheUpload) {
    auto file = must(os::FileReader::open(put_file(folder / "kick.wav", "abc")));

    EXPECT_EQ(failure_of(fetch({.method = Method::put, .url = server.url(), .file_body = {{&file, 4}}})).kind,
              Kind::file);
}

TEST_F(HttpClient, ReusesItsConnectionAndServesManyThreads) {
    const http::Client client({});
    const auto round_trip = [&] {
        // A fresh id each time, so that an answer handed to the wrong thread shows.
        const auto body = random_id();
        auto response = must(client.send({.method = Method::post, .url = server.url(), .body = body}));
        EXPECT_EQ(must(response.read_all(plenty)), body);
    };

    round_trip();
    round_trip();
    // The two requests ran one after the other and were read to the end, so an equal client port
    // means that one connection carried both.
    EXPECT_EQ(server.seen().at(0).remote_port, server.seen().at(1).remote_port);

    run_parallel(4, [&] {
        for (int round = 0; round < 10; ++round) round_trip();
    });
}

TEST_F(HttpClient, NoServerAndACutOffBodyAreFailuresOfTheConnection) {
    const LoopbackServer cutting(drip(10, 3, 0ms));
    // The server is gone at the end of this statement, which leaves a port where nobody listens.
    const auto closed = LoopbackServer(obey).url();

    EXPECT_EQ(failure_of(fetch({.url = cutting.url()})).kind, Kind::connection);
    EXPECT_EQ(failure_of(fetch({.url = closed})).kind, Kind::connection);
}

TEST_F(HttpClient, SilenceTimesOutAndASteadyTrickleOnlyMeetsTheOverallLimit) {
    const SilentServer silent;
    // Sixty bytes at 25 ms each take at least 1.5 s. An overall limit of 100 ms cuts that short,
    // while a stall timeout of 1 s does not, since it counts only the silence between bytes.
    const LoopbackServer slow(drip(60, 60, 25ms));

    EXPECT_EQ(failure_of(fetch({.url = silent.server.url()}, {.stall_timeout = 50ms})).kind, Kind::timeout);
    EXPECT_EQ(failure_of(fetch({.url = slow.url()}, {.overall_timeout = 100ms})).kind, Kind::timeout);
    EXPECT_EQ(must(fetch({.url = slow.url()}, {.stall_timeout = 1s})).size(), 60);
}

TEST_F(HttpClient, AStopEndsAWaitAndPreventsFurtherRequests) {
    const SilentServer silent;
    std::stop_source stop;
    const auto fetch_until_stopped = [&](const std::string& url) {
        const StopScope scope(stop.get_token());
        return failure_of(fetch({.url = url})).kind;
    };
    auto waiting = std::async(std::launch::async, fetch_until_stopped, silent.server.url());
    // Waits until the request has arrived, so that the stop meets a send in progress and not one
    // that has yet to begin.
    EXPECT_TRUE(eventually([&] { return !silent.server.seen().empty(); }));

    stop.request_stop();

    EXPECT_EQ(waiting.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), Kind::stopped);
    // The source stays stopped, so this request must fail before it reaches a server that would
    // answer it.
    EXPECT_EQ(fetch_until_stopped(server.url()), Kind::stopped);
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(HttpClient, SpeaksOnlyHttpAlsoAfterARedirect) {
    const auto secret = put_file(folder / "secret", "mine");
    const auto file_address = "file:///" + percent_encode(to_text(secret));
    for (const auto& address : {file_address, std::string("ftp://127.0.0.1/x"), std::string("dict://127.0.0.1/x")}) {
        // Encoded once more, the address travels as a single query value and comes back whole as
        // the Location. Status 307 keeps the method, so a PUT would still be a PUT at the address.
        const auto redirect = server.url("/?status=307&to=" + percent_encode(address));
        for (const auto& url : {address, redirect}) {
            EXPECT_EQ(failure_of(fetch({.url = url})).kind, Kind::refused) << url;
            EXPECT_EQ(failure_of(fetch({.method = Method::put, .url = url, .body = "x"})).kind, Kind::refused) << url;
        }
    }
    // A PUT that followed the file address could have overwritten it with "x".
    EXPECT_EQ(contents_of(secret), "mine");
}

TEST_F(HttpClient, SendsAuthorizationToItsOwnOriginOnly) {
    const LoopbackServer other(obey);
    // Two hops: the server first redirects to itself, then to `other`, whose different port makes
    // it another origin. The outer encoding keeps the inner `status` and `to` out of the first
    // request's query.
    const auto leaving = "/?status=302&to=" + other.url();

    must(fetch({.url = server.url("/?status=302&to=" + percent_encode(leaving)), .headers = {{"AUTHORIZATION", "t"}}}));

    EXPECT_EQ(server.seen().at(1).get_header_value("Authorization"), "t");
    EXPECT_FALSE(other.seen().at(0).has_header("Authorization"));
}

TEST_F(HttpClient, ARedirectedUploadIsSentAgainUnlessTheServerSaysThatItIsDone) {
    auto file = must(os::FileReader::open(put_file(folder / "kick.wav", "boom")));
    // Only 303 turns the request into a GET without a body. The rest repeat method and body, even
    // 301 and 302, after which many clients turn a POST into a GET. To repeat a file, the reader
    // has to go back to its start.
    for (const int status : {301, 302, 303, 307, 308}) {
        const auto url = server.url(formatted("/?status={}&to=/there", status));
        EXPECT_EQ(must(fetch({.method = Method::put, .url = url, .file_body = {{&file, 4}}})),
                  status == 303 ? "" : "boom");
        EXPECT_EQ(server.seen().back().method, status == 303 ? "GET" : "PUT");
        EXPECT_EQ(must(fetch({.method = Method::post, .url = url, .body = "snare"})), status == 303 ? "" : "snare");
        EXPECT_EQ(server.seen().back().method, status == 303 ? "GET" : "POST");
    }
}

TEST_F(HttpClient, AnAnswerBeforeTheWholeUploadIsNoSuccessUnlessItRefuses) {
    // More than the socket buffers hold, so that the body cannot be gone before the answer is there.
    constexpr std::size_t size = std::size_t{32} << 20;
    auto file = must(os::FileReader::open(put_file(folder / "kick.wav", random_bytes(size))));
    for (const int status : {200, 204, 303, 413}) {
        auto impatient = std::make_unique<httplib::Server>();
        // Answers before httplib reads the body or routes the request, so obey is not called on
        // this server and nothing is noted.
        impatient->set_pre_routing_handler([&](const auto&, httplib::Response& response) {
            response.status = status;
            if (status == 303) response.set_header("Location", server.url());
            return httplib::Server::HandlerResponse::Handled;
        });
        const LoopbackServer early(obey, std::move(impatient));

        auto sent = http::Client({}).send({.method = Method::put, .url = early.url(), .file_body = {{&file, size}}});

        if (status == 413) {
            // The server hangs up on the rest of the body, which may break the pipe before the answer is read.
            EXPECT_TRUE(!sent || sent->status() == 413);
        } else {
            EXPECT_EQ(failure_of(std::move(sent)).kind, Kind::connection) << status;
        }
    }
}

TEST_F(HttpClient, ARedirectThatLeadsNowhereIsNoSuccess) {
    const LoopbackServer circling([](const auto&, auto& response) { response.set_redirect("/"); });

    EXPECT_EQ(failure_of(fetch({.url = circling.url()})).kind, Kind::connection);
    // The first request and five redirects; the sixth redirect is not followed.
    EXPECT_EQ(circling.seen().size(), 6);
    EXPECT_EQ(failure_of(fetch({.url = server.url("/?status=302")})).kind, Kind::connection);
}

TEST_F(HttpClient, RefusesAHeaderThatCouldAddAnother) {
    // Values with a line break or a zero byte, and last a name with a line break. The first would
    // go out as two lines, `X: a` and `Y: b`.
    const http::Header cases[]{{"X", "a\r\nY: b"}, {"X", "a\nb"}, {"X", std::string("a\0b", 3)}, {"X: a\r\nY", "b"}};
    for (const auto& header : cases) {
        EXPECT_EQ(failure_of(fetch({.url = server.url(), .headers = {header}})).kind, Kind::refused);
    }
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(HttpClient, UsesAProxyForEverythingButLoopback) {
    // Redirects to the fixture's server, so that one fetch shows both rules: the second hop must
    // skip the proxy, which therefore notes a single request.
    const LoopbackServer proxy([&](const auto&, auto& response) { response.set_redirect(server.url()); });
    const ScopedVariable use("http_proxy", proxy.url());
    const ScopedVariable no_exceptions("no_proxy", std::nullopt);
    const ScopedVariable no_upper_case_exceptions("NO_PROXY", std::nullopt);

    // Names under .invalid do not resolve, so this can only succeed through the proxy.
    must(fetch({.url = "http://elsewhere.invalid/"}));

    EXPECT_EQ(proxy.seen().size(), 1);
    EXPECT_EQ(server.seen().size(), 1);
}

}  // namespace
}  // namespace tessolar::test

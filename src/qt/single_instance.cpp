#include "qt/single_instance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "base/path.h"
#include "config/config.h"
#include "os/file_system.h"
#include "os/window_system.h"
#include "qt/text.h"

namespace tessolar::qt {

namespace {

using namespace std::chrono_literals;
using Arguments = SingleInstance::Arguments;

constexpr auto retry_time = 20ms;
/// The two processes can be different releases, just after an update.
constexpr auto wire_format = QDataStream::Qt_6_0;
/// What the running instance answers once it has taken the arguments, and when it is quitting instead.
constexpr char taken_reply = '\n';
constexpr char quitting_reply = 'q';
constexpr int quitting_wait_ms = 100;

/// A file in the user's runtime folder on Linux. On Windows it only names a pipe, which the path makes the user's own.
QString socket_name() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + '/' + to_qt(config::identifier);
}

void write_arguments(QLocalSocket& socket, const Arguments& arguments) {
    QByteArrayList list;
    for (const auto& argument : arguments) list.append(QByteArray::fromStdString(argument));
    QDataStream stream(&socket);
    stream.setVersion(wire_format);
    stream << list;
}

/// Nothing until all of them have arrived.
std::optional<Arguments> read_arguments(QLocalSocket& socket) {
    QDataStream stream(&socket);
    stream.setVersion(wire_format);
    stream.startTransaction();
    QByteArrayList list;
    stream >> list;
    if (!stream.commitTransaction()) return std::nullopt;

    Arguments arguments;
    for (const auto& argument : list) arguments.push_back(argument.toStdString());
    return arguments;
}

auto cannot_write(const std::filesystem::path& path, const os::Error& error) {
    return fail("cannot write to {}: {}", to_text(path), error.text);
}

enum class Answer { taken, quitting, none };

/// Gives the running instance `arguments`, and tells what it made of them. None when it does not answer in time.
Answer hand_over(const Arguments& arguments, const QDeadlineTimer& deadline) {
    const auto time_left = [&] { return static_cast<int>(deadline.remainingTime()); };
    QLocalSocket socket;
    socket.connectToServer(socket_name());
    if (!socket.waitForConnected(time_left())) return Answer::none;
    os::yield_foreground();
    write_arguments(socket, arguments);
    socket.waitForBytesWritten(time_left());
    char reply = 0;
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(time_left())) return Answer::none;
    if (!socket.getChar(&reply)) return Answer::none;
    return reply == quitting_reply ? Answer::quitting : Answer::taken;
}

void say_quitting(QLocalSocket& socket) {
    socket.putChar(quitting_reply);
    socket.flush();
}

/// Answers every second start that this instance is quitting, until `has_gone`. It runs without an event loop.
void answer_quitting(const std::atomic<bool>& has_gone) {
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socket_name());
    if (!server.listen(socket_name())) return;
    while (!has_gone) {
        if (!server.waitForNewConnection(quitting_wait_ms)) continue;
        while (auto* socket = server.nextPendingConnection()) {
            say_quitting(*socket);
            // Hanging up on arguments that were not read would throw away the answer too.
            socket->waitForDisconnected(quitting_wait_ms);
            delete socket;
        }
    }
}

}  // namespace

SingleInstance::SingleInstance(std::filesystem::path folder, std::chrono::milliseconds patience)
    : folder_(std::move(folder)), patience_(patience) {}

SingleInstance::~SingleInstance() {
    if (!quitting_answers_) return;
    has_gone_ = true;
    quitting_answers_->wait();
}

// An instance that says it is quitting is waited for as long as it says so: a quit can take long, and a start that
// gave up on it would lose its command line.
Result<SingleInstance::Role> SingleInstance::claim(const Arguments& arguments) {
    if (auto made = os::create_folders(folder_); !made) return cannot_write(folder_, made.error());
    QDeadlineTimer deadline(patience_);
    TRY(take_lock());
    while (!lock_) {
        switch (hand_over(arguments, deadline)) {
            case Answer::taken: return Role::second_start;
            case Answer::quitting: deadline = QDeadlineTimer(patience_); break;
            case Answer::none:
                if (deadline.hasExpired()) return Role::unanswered;
                break;
        }
        std::this_thread::sleep_for(retry_time);
        TRY(take_lock());
    }
    TRY(listen());
    return Role::running_instance;
}

Result<void> SingleInstance::take_lock() {
    const auto lock_file = folder_ / "instance.lock";
    auto taken = os::ProcessLock::try_take(lock_file);
    if (!taken) return cannot_write(lock_file, taken.error());
    lock_ = *std::move(taken);
    return {};
}

Result<void> SingleInstance::listen() {
    QLocalServer::removeServer(socket_name());  // an instance that crashed has left its socket behind
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socket_name())) return fail(server_.errorString().toStdString());
    return {};
}

void SingleInstance::on_second_start(std::function<bool(const Arguments&)> receive) {
    QObject::connect(&server_, &QLocalServer::newConnection, [this, receive = std::move(receive)] {
        while (auto* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, [socket, receive] {
                const auto arguments = read_arguments(*socket);
                if (!arguments) return;
                if (!receive(*arguments)) return say_quitting(*socket);
                socket->putChar(taken_reply);
                socket->flush();
            });
        }
    });
}

void SingleInstance::begin_quitting() {
    if (quitting_answers_) return;
    server_.close();
    // A start that is connected already would otherwise wait for an answer until the end.
    for (auto* socket : server_.findChildren<QLocalSocket*>()) say_quitting(*socket);
    quitting_answers_.reset(QThread::create([this] { answer_quitting(has_gone_); }));
    quitting_answers_->start();
}

}  // namespace tessolar::qt

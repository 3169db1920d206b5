#include "qt/single_instance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <chrono>
#include <optional>
#include <utility>

#include "config/config.h"
#include "os/window_system.h"
#include "qt/text.h"

namespace tessolar::qt {

namespace {

using namespace std::chrono_literals;
using Arguments = SingleInstance::Arguments;

/// Long enough for an instance that is still starting, or is stopping its drive on the way out.
constexpr auto patience = 30s;
constexpr int retry_ms = 20;
/// The two processes can be different releases, just after an update.
constexpr auto wire_format = QDataStream::Qt_6_0;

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

/// True once the running instance has confirmed it. One that is exiting hangs up instead.
bool hand_over(const Arguments& arguments, const QDeadlineTimer& deadline) {
    const auto time_left = [&] { return static_cast<int>(deadline.remainingTime()); };
    QLocalSocket socket;
    socket.connectToServer(socket_name());
    if (!socket.waitForConnected(time_left())) return false;
    os::yield_foreground();
    write_arguments(socket, arguments);
    socket.waitForBytesWritten(time_left());
    return socket.bytesAvailable() > 0 || socket.waitForReadyRead(time_left());
}

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& folder)
    : folder_(path_to_qt(folder)), lock_(path_to_qt(folder / "instance.lock")) {
    lock_.setStaleLockTime(0);  // only the end of its process frees the lock, never its age
}

Result<SingleInstance::Role> SingleInstance::claim(const Arguments& arguments) {
    QDir().mkpath(folder_);
    const QDeadlineTimer deadline(patience);
    for (int wait_ms = 0; !lock_.tryLock(wait_ms); wait_ms = retry_ms) {
        if (lock_.error() != QLockFile::LockFailedError) return fail("cannot write to " + folder_.toStdString());
        if (hand_over(arguments, deadline)) return Role::second_start;
        if (deadline.hasExpired()) return fail("it is already running, and does not answer");
    }
    TRY(listen());
    return Role::running_instance;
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
                if (!receive(*arguments)) return socket->abort();
                socket->putChar('\n');
                socket->flush();
            });
        }
    });
}

}  // namespace tessolar::qt

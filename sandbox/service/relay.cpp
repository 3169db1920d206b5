/*
 * Keeps the live-work rooms and the passes that open them, in two maps under one mutex. A pass is
 * stored as a ready-made peer, which sync copies into the room when the computer first appears
 * there. Each handler looks up the pass with admitted and reaches the room through tidied, which
 * drops silent peers first. Neither helper locks, so the caller must hold the mutex.
 */
#include "sandbox/service/relay.h"

#include "sandbox/common/crypto.h"
#include "sandbox/service/views.h"

namespace tessolar::sandbox {
namespace {

constexpr auto longest_silence = std::chrono::seconds(15);

}  // namespace

std::string Relay::issue_pass(std::string_view project_id, const Device& device, Role role) {
    auto pass = "pass-" + random_hex(16);
    const std::scoped_lock lock(mutex_);
    // The key holds the whole header value, so admitted can look it up unparsed. The device's id
    // becomes the peer's id, so two passes of one computer share one place in a room.
    passes_["Bearer " + pass] = {
        .room = std::string(project_id), .id = device.id, .name = device.account.name, .role = role};
    return pass;
}

void Relay::set_room(std::string_view project_id, const Room& room) {
    OpenRoom open{.version_id = room.version_id, .seq = room.seq, .peers = {}};
    for (const auto& name : room.peer_names) {
        const auto id = "peer-" + std::to_string(open.peers.size() + 1);
        // Named peer-1, peer-2 and so on. They keep the default gone_at, the latest time there is,
        // and so never count as silent.
        open.peers.emplace(id, Peer{.room = std::string(project_id), .id = id, .name = name});
    }
    const std::scoped_lock lock(mutex_);
    rooms_[std::string(project_id)] = std::move(open);
}

Room Relay::room(std::string_view project_id) {
    const std::scoped_lock lock(mutex_);
    const auto& open = tidied(project_id);
    Room room{.version_id = open.version_id, .seq = open.seq, .peer_names = {}};
    for (const auto& [id, peer] : open.peers) room.peer_names.push_back(peer.name);
    return room;
}

const Relay::Peer& Relay::admitted(const Request& request) const {
    const auto found = passes_.find(request.header("authorization"));
    // A pass issued for one room is refused at another just like an unknown pass.
    if (found == passes_.end() || found->second.room != request.params.at("room")) {
        throw Refusal(403, "no_pass", "This pass does not open this room.");
    }
    return found->second;
}

Relay::OpenRoom& Relay::tidied(std::string_view project_id) {
    auto& room = rooms_[std::string(project_id)];
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(room.peers, [&](const auto& entry) { return entry.second.gone_at < now; });
    // Back to no version and seq 0, so the next sync may start on any version.
    if (room.peers.empty()) room = {};
    return room;
}

Response Relay::describe(const OpenRoom& room) {
    auto peers = Json::array();
    for (const auto& [id, peer] : room.peers) {
        peers.push_back({{"peer", id},
                         {"name", peer.name},
                         {"role", role_name(peer.role)},
                         {"color", peer.color},
                         {"presence", Json::parse(peer.presence_json)}});
    }
    const Json epoch = {{"versionId", room.version_id}, {"seq", room.seq}};
    // The epoch is null while the room has no version.
    return json_response({{"epoch", room.version_id.empty() ? Json() : epoch}, {"peers", peers}});
}

Response Relay::info(const Request& request) {
    const std::scoped_lock lock(mutex_);
    return describe(tidied(admitted(request).room));
}

Response Relay::sync(Request& request) {
    return with_json([this](const Request& from, const Json& body) {
        // Both members are read before anything changes, so a body that lacks one is answered with
        // 400 and leaves the room as it was.
        const std::string version_id = body.at("versionId");
        const auto presence = body.at("presence").dump();

        const std::scoped_lock lock(mutex_);
        const auto& pass = admitted(from);
        auto& room = tidied(pass.room);
        // The first peer to arrive decides the version; the others must name the same one until
        // the room empties.
        if (room.version_id.empty()) room.version_id = version_id;
        if (room.version_id != version_id) throw Refusal(409, "other_version", "The room works on another version.");

        // Inserts a copy of the pass only if the peer is not there yet, so a returning peer keeps
        // its color. With seq at 4, a new peer gets color 4 and seq becomes 5.
        const auto [entry, is_new] = room.peers.try_emplace(pass.id, pass);
        auto& peer = entry->second;
        if (is_new) peer.color = static_cast<std::size_t>(room.seq++);
        peer.presence_json = presence;
        peer.gone_at = std::chrono::steady_clock::now() + longest_silence;
        return describe(room);
    })(request);
}

Response Relay::leave(const Request& request) {
    const std::scoped_lock lock(mutex_);
    const auto& pass = admitted(request);
    // The pass itself stays, so a later sync lets the computer in again as a new peer.
    tidied(pass.room).peers.erase(pass.id);
    return empty_response();
}

}  // namespace tessolar::sandbox

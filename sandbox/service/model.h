#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the stand-in service holds, as plain copies. JSON travels as text, so that this header stays light.

namespace tessolar::sandbox {

struct Account {
    std::string id;
    std::string email;
    std::string name;
    int hue = 0;
};

/// One signed-in computer of an account.
struct Device {
    Account account;
    std::string id;
    std::string token;
};

/// Sent as "owner", "member" and "listener". Only the owner may remove files; a listener may only read.
enum class Role { owner, member, listener };

struct FileInfo {
    std::string path;
    std::string sha256;
    std::uint64_t size = 0;
};

struct Version {
    std::string id;
    std::string kind;                    ///< "main", "draft" or "kept".
    std::optional<std::int64_t> number;  ///< Only versions in main have one.
    std::string parent_id;               ///< Empty for none, like the next two.
    std::string second_parent_id;
    std::string review_id;
    Account author;
    std::string created_at;
    std::string note;
    std::string summary;
    FileInfo set;  ///< Its `path` is the set's name.
    std::vector<FileInfo> files;
    std::string manifest_json;
    std::string changes_json = "null";
};

struct Review {
    std::string id;
    std::string draft_id;
    Account author;
    std::string note;
    std::string status = "open";  ///< "open", "accepted" or "closed".
};

struct Project {
    std::string id;  ///< In UUID form, as share links need it.
    std::string name;
    std::map<std::string, Role> members;  ///< By e-mail address.
    bool review_flow = false;             ///< When on, only the owner adds to main without a review.
    std::vector<Version> versions;        ///< Of every kind, oldest first.
    std::vector<Review> reviews;
};

/// A version that a test puts straight onto the service. No rule is checked, so names and paths may be hostile.
struct SeedVersion {
    std::string author_email;  ///< Empty for the project's owner.
    std::string kind = "main";
    std::optional<std::string> parent_id;  ///< The head when absent.
    std::string set_name = "Song.als";
    std::string set_bytes;
    std::map<std::string, std::string> files;  ///< Path to content.
    std::string live_version = "12.1.5";
    std::string manifest_keys_json = "{}";  ///< Laid over the manifest that is made from the fields above.
};

/// A project's live-work room. It has an epoch, the version that everyone works on, while it has peers.
struct Room {
    std::string version_id;  ///< Empty without an epoch.
    std::int64_t seq = 0;
    std::vector<std::string> peer_names;
};

}  // namespace tessolar::sandbox

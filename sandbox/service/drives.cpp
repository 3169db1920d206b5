/*
 * Translates WebDAV requests into calls on the signed-in account's DriveStore, and its entries
 * back into multistatus XML. A route finds the drive, trims the path and passes both to one of the
 * small handler functions, inside a wrapper that turns refusals into plain text. The change feed
 * and the JSON routes under "/sandbox/drive" reach the same stores without that wrapper. Stores
 * are created on first use and do their own locking, so the mutex here guards just the map.
 */
#include "sandbox/service/drives.h"

#include <cctype>
#include <chrono>
#include <iomanip>
#include <sstream>

#include "sandbox/service/json.h"

namespace tessolar::sandbox {
namespace {

// Shared by the routes, the addresses in listings and the parsing of a move's destination. It ends
// with a slash, so whatever follows it is a path as the store knows it.
constexpr std::string_view files = "/drive/dav/files/me/";

// The store's keys have no slash at the end, but a folder's address does. At most one slash is
// removed, and the empty path of the top stays empty.
std::string without_last_slash(std::string path) {
    if (path.ends_with('/')) path.pop_back();
    return path;
}

// Percent-encodes every byte except slashes and ASCII letters and digits, so "a b.wav" ends up as
// "a%20b%2ewav". The result also holds no character that would need escaping in the XML.
std::string address_of(std::string_view path) {
    std::ostringstream address;
    address << files << std::hex << std::setfill('0');
    for (const char letter : path) {
        // Goes through unsigned char because a plain char may be negative, which isalnum does not
        // accept and which would print as a long hex number.
        const int byte = static_cast<unsigned char>(letter);
        if (letter == '/' || (byte < 128 && std::isalnum(byte) != 0)) {
            address << letter;
        } else {
            // The width applies to one output only and is set anew each time, while the hex mode
            // and the fill character persist.
            address << '%' << std::setw(2) << byte;
        }
    }
    return address.str();
}

std::string http_date(std::int64_t since_1970) {
    using namespace std::chrono;
    const sys_seconds time{seconds(since_1970)};
    // Rounds down rather than towards zero, so times before 1970 work too: -1 becomes the day
    // 1969-12-31 and a clock of 23:59:59.
    const auto day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(time - day);

    std::tm parts{};
    // std::tm counts years from 1900 and months from 0. The weekday has to be filled in as well,
    // since put_time prints the field as it is and does not derive it from the date.
    parts.tm_year = static_cast<int>(date.year()) - 1900;
    parts.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    parts.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    parts.tm_wday = static_cast<int>(weekday(day).c_encoding());
    parts.tm_hour = static_cast<int>(clock.hours().count());
    parts.tm_min = static_cast<int>(clock.minutes().count());
    parts.tm_sec = static_cast<int>(clock.seconds().count());
    return (std::ostringstream() << std::put_time(&parts, "%a, %d %b %Y %H:%M:%S GMT")).str();
}

std::string described(const std::string& path, const DriveEntry& entry) {
    const auto kind =
        entry.bytes ? "<resourcetype/><getcontentlength>" + std::to_string(entry.bytes->size()) + "</getcontentlength>"
                    : "<resourcetype><collection/></resourcetype>";
    // Folder addresses end with a slash. The top is left alone because its address, the bare
    // prefix, already has one.
    return "<response><href>" + address_of(entry.bytes || path.empty() ? path : path + '/') +
           "</href><propstat><prop>" + kind + "<getlastmodified>" + http_date(entry.modified) +
           "</getlastmodified></prop><status>HTTP/1.1 200 OK</status></propstat></response>";
}

Response list_entries(DriveStore& drive, const std::string& path, const Request& request) {
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?><multistatus xmlns="DAV:">)";
    // Depth "0" asks for the entry alone. Any other value gets one level of children, never the
    // whole tree.
    for (const auto& [name, entry] : drive.list(path, request.header("depth") != "0")) xml += described(name, entry);
    return text_response(xml + "</multistatus>", "application/xml", 207);
}

Response get_file(DriveStore& drive, const std::string& path, const Request& /*request*/) {
    auto bytes = drive.read(path);
    if (!bytes) throw not_found("The drive has no such file.");
    return text_response(std::move(*bytes), "application/octet-stream");
}

Response put_file(DriveStore& drive, const std::string& path, const Request& request) {
    std::string bytes;
    // Collects the whole body before touching the store, so an upload that breaks off leaves the
    // drive as it was. The comma expression appends the piece and then returns true to ask for
    // more.
    if (!request.receive([&](std::string_view piece) { return bytes += piece, true; })) {
        throw bad_request("The file did not arrive whole.");
    }
    const auto modified = request.header("x-oc-mtime");
    // The header carries seconds since 1970. Without it, the store uses the current time.
    drive.write(path, std::move(bytes), modified.empty() ? std::nullopt : std::optional(std::stoll(modified)));
    return empty_response(201);
}

Response make_folder(DriveStore& drive, const std::string& path, const Request& /*request*/) {
    drive.make_folder(path);
    return empty_response(201);
}

Response remove_entry(DriveStore& drive, const std::string& path, const Request& /*request*/) {
    drive.remove(path);
    return empty_response();
}

Response move_entry(DriveStore& drive, const std::string& path, const Request& request) {
    const auto destination = request.header("destination");
    // Searching for the prefix works for a full URL as well as a bare path:
    // "/drive/dav/files/me/Inbox/a/" becomes "Inbox/a".
    const auto start = destination.find(files);
    if (start == std::string::npos) throw bad_request("The destination is not on the drive.");
    drive.move(path, without_last_slash(destination.substr(start + files.size())));
    return empty_response(201);
}

/// A WebDAV client shows the body of a refusal as it is, so that is the bare sentence.
Handler refusing_in_plain_text(Handler handler) {
    return [handler = std::move(handler)](Request& request) {
        try {
            return handler(request);
        } catch (const Refusal& refusal) {
            // Takes over just the status and the sentence. Exceptions other than a Refusal pass
            // through to the caller.
            return text_response(refusal.what(), "text/plain", refusal.response().status);
        }
    };
}

}  // namespace

Drives::Drives(Service& service) {
    // The account comes from the sign-in and not from the address, where "me" is fixed, so a path
    // cannot name someone else's drive.
    const auto own_drive = [this, &service](const Request& request) -> DriveStore& {
        return of(service.signed_in(request).account.email);
    };
    const auto add = [&](const char* method, Response (*handle)(DriveStore&, const std::string&, const Request&)) {
        // The inner lambda copies `own_drive` and `handle`, since the route is called after this
        // constructor's locals are gone.
        service.route(method, std::string(files) + "*path", refusing_in_plain_text([=](const Request& request) {
                          return handle(own_drive(request), without_last_slash(request.params.at("path")), request);
                      }));
    };
    add("PROPFIND", list_entries);
    add("GET", get_file);
    add("PUT", put_file);
    add("MKCOL", make_folder);
    add("DELETE", remove_entry);
    add("MOVE", move_entry);
    service.route("GET", "/drive/dav/changes/me", [=](const Request& request) {
        return text_response(own_drive(request).changes_since(request.query_value("since")));
    });

    // For the tour and the tests, which have no device's sign-in.
    service.route("POST", "/sandbox/drive/read", with_json([this](const Request&, const Json& body) {
                      const auto text = of(body.at("email")).read(body.at("path").get<std::string>());
                      // A missing file or a folder is answered as null, and an empty file as "".
                      return json_response(text ? Json(*text) : Json());
                  }));
    service.route("POST", "/sandbox/drive/write", with_json([this](const Request&, const Json& body) {
                      of(body.at("email")).write(body.at("path"), body.at("text"));
                      return empty_response();
                  }));
    service.route("POST", "/sandbox/drive/limit", with_json([this](const Request&, const Json& body) {
                      // This replaces both limits, so `one_file` returns to its default, the
                      // largest 64-bit number.
                      of(body.at("email")).set_limits({.storage = body.at("bytes")});
                      return empty_response();
                  }));
}

DriveStore& Drives::of(const std::string& email) {
    const std::scoped_lock lock(mutex_);
    // Creates the drive when the e-mail is new. The reference stays valid after the lock is
    // released, because map nodes do not move and nothing here erases them.
    return by_email_[email];
}

}  // namespace tessolar::sandbox

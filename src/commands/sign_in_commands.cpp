/*
 * Takes the sign-in that the page hands over, checks each part, stores it and then tells the
 * drive. The order matters: nothing is stored until email, token and device id have all passed,
 * and the drive hears of a sign-in only once it is stored.
 */
#include "commands/sign_in_commands.h"

#include <algorithm>
#include <string_view>

#include "base/identifier.h"
#include "base/unicode.h"
#include "drive/sign_in.h"

namespace tessolar::commands {

namespace {

// Both limits are compared with `size()`, so they count bytes: in UTF-8 an "é" uses up two.
constexpr std::size_t longest_email = 320;
constexpr std::size_t longest_token = 200;

/// The address becomes the user name of HTTP Basic, which ends at the first colon.
bool is_valid_email(std::string_view email) {
    return !email.empty() && email.size() <= longest_email && !email.contains(':') &&
           std::ranges::none_of(to_characters(email), is_control);
}

// The range from '!' to '~' is visible ASCII, so a space, a line break or any byte of a non-ASCII
// character rejects the token.
bool is_valid_token(std::string_view token, std::string_view prefix) {
    return token.starts_with(prefix) && token.size() <= longest_token &&
           std::ranges::all_of(token, [](char c) { return c >= '!' && c <= '~'; });
}

Result<> store_device_sign_in(const SignInCommands& uses, std::string_view email, const std::string& token,
                              const std::string& device_id) {
    // The email is checked and stored in its trimmed form. The token is not trimmed, so a trailing
    // space makes it invalid.
    const settings::DeviceSignIn sign_in{std::string(trim(email)), token};
    if (!is_valid_email(sign_in.email)) return fail("The email for this computer is not valid.");
    if (!is_valid_token(token, uses.token_prefix)) return fail("The device token is not valid.");
    if (!check_id(device_id)) return fail("The device id for this computer is not valid.");

    // A failure to store returns here, and the drive keeps what it had. `changed` lets it tell a
    // new sign-in from a repeated one.
    TRY_ASSIGN(const bool changed, uses.account.store_sign_in(sign_in, device_id));
    drive::follow_new_sign_in(uses.drive, changed);
    return {};
}

}  // namespace

void add_sign_in_commands(Table& table, const SignInCommands& uses) {
    table.add("save_device_token", on_pool, takes(text("email"), text("token"), text("id")),
              [uses](const std::string& email, const std::string& token, const std::string& device_id) {
                  return store_device_sign_in(uses, email, token, device_id);
              });
    table.add("sign_out_device", on_pool, takes(), [uses] { return drive::sign_out_device(uses.drive); });
}

}  // namespace tessolar::commands

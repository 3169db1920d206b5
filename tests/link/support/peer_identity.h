#pragma once

#include <string_view>

#include "link/listener.h"

namespace tessolar::test {

/// The program that connects to the link as Live does (tests/link/programs/live.cpp), as it is built.
inline constexpr std::string_view live_stand_in = "Ableton Live 12 Test.exe";

/// Whether this runs under Wine, whose system calls leave out some of what Windows tells.
[[nodiscard]] bool is_under_wine();

/// How the tests' links know Live: as the product does. Wine names no process for a connection, so under Wine each
/// peer is taken for the stand-in program, of our user.
[[nodiscard]] link::PeerIdentity identify_peer();

}  // namespace tessolar::test

#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tessolar::sandbox::engine {

/// The whole program: runs one command, or with "serve" one for each line of `in`. Gives the exit code.
int run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out);

}  // namespace tessolar::sandbox::engine

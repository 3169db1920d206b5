#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace tessolar::sandbox::engine {

/// A command's arguments. Each is taken once; asking for one that is absent throws.
class Arguments {
public:
    explicit Arguments(std::span<const std::string> words);

    [[nodiscard]] bool has(const std::string& option) const { return options_.contains(option); }
    std::string text(const std::string& option);
    std::filesystem::path path(const std::string& option);
    /// The next argument that does not belong to an option.
    std::filesystem::path next_path();

    /// Throws when the command did not take them all.
    void check_all_taken() const;

private:
    std::map<std::string, std::string> options_;
    std::vector<std::string> plain_;
};

}  // namespace tessolar::sandbox::engine

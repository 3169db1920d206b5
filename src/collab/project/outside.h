#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "collab/collab.h"
#include "engine/answers.h"

/// Files that a set names outside its project folder. The set engine's pack copies them into the folder, and from
/// there they are shared with everyone; so they are taken along only on the word of the user of this computer.
/// A set that another member made may name any file on this disk, and must not be able to fetch it.
namespace tessolar::collab {

/// Whose choice the files that a set names are.
enum class SetAuthor : std::uint8_t {
    /// The user of this computer, in their own set: what they added from elsewhere joins the project.
    this_user,
    /// Another member, through the service: nothing from outside the folder joins the project.
    other_member,
};

struct Packing {
    engine::Pack pack;
    /// The files that the set names outside the folder and that were left out, as the pack names them in the folder.
    /// The manifest lists them as missing, and the packed set refers to them there, where nothing is.
    std::vector<std::string> left_out;
};

/// Packs `set` to `out`, gathering the files that it uses into the project folder.
Result<Packing> pack_into_project(Collab& collab, const Path& set, const Path& folder, const Path& out,
                                  const std::optional<Path>& base_manifest, SetAuthor author);

/// Swaps `packed` in for `set`, which should still hold what was placed there, `placed_sha256`. When it no longer does,
/// Live saved over it meanwhile, and that save goes back in its place. Answers false when it did.
Result<bool> swap_in_packed(const Path& packed, const Path& set, std::string_view placed_sha256);

/// What became of a set that was kept inside its folder.
struct KeptInside {
    /// The hash of what the set holds as this left it: the set packed again, or the set as it was placed.
    std::string written_sha256;
    /// Live saved over the set before the set packed again took its place, and that save is back in the set's place.
    bool saved_over = false;
};

/// Makes a set that another member made, just written to `set` in its project folder as `placed_sha256`, refer to
/// nothing outside that folder, so that neither Live nor a later save of the user's reaches such a file. Call it
/// before Live opens the set.
Result<KeptInside> keep_set_inside(Collab& collab, std::string_view project_id, const Path& folder, const Path& set,
                                   std::string_view placed_sha256);

/// Tells the user which files stay missing, and why.
void tell_left_out(Collab& collab, std::string_view project_id, std::span<const std::string> left_out);

}  // namespace tessolar::collab

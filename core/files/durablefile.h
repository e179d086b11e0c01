#pragma once

#include "core/files/writeresult.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace kivora {

// Replaces the whole file with the given bytes so that, whatever happens, the file holds
// either its old or its new contents: the bytes go to a temporary file in the same
// folder, are flushed to the disk, and the temporary file then takes the target's name.
// The replaced file keeps its mode (and owner where the process may); a new one is the
// user's alone (0600). A symbolic link is followed and its target replaced, where the
// user made it (see writeTargetOf). Where the folder allows no new file but the file
// itself may be written, it is rewritten in place.
WriteResult replaceFileContents(const std::filesystem::path &target, std::string_view bytes);

// Where a write of `target` goes: through the symbolic links in its place while each is
// the user's own in a folder only the user may change; a refusal (WriteStep::FollowLink)
// for a link another user could have put there, which names a file of theirs choosing.
struct WriteTarget {
    std::filesystem::path path;
    std::optional<WriteResult> refusal;
};
WriteTarget writeTargetOf(const std::filesystem::path &target);

// Removes the temporary files that saves of this target killed before their end left
// beside it (each save does this too; a start calls it so that a crash's leftovers go
// even before the next save). A temporary a live save still holds is kept.
void removeLeftBehindTemporaries(const std::filesystem::path &target);

}  // namespace kivora

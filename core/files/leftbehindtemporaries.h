#pragma once

#include <filesystem>

namespace kivora {

// Removes the temporary files that killed saves of the notes, pset.dat and remin.ini left
// in the program folder. Both programs call it at start, so a crash's leftovers go even
// when nothing is saved afterwards; temporaries of live saves are kept.
void removeLeftBehindTemporariesIn(const std::filesystem::path &programFolder);

}  // namespace kivora

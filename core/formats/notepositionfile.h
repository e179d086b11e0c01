#pragma once

#include "core/files/unreadablefile.h"
#include "core/files/writeresult.h"
#include "core/formats/noteposition.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kivora {

// pset.dat: one line "Top Left" CR LF. Numbers are written with a leading space (or
// minus) and a trailing space: " 585  7875 ".
class NotePositionFile {
public:
    explicit NotePositionFile(std::filesystem::path programFolder);

    const std::filesystem::path &path() const { return m_path; }

    // A missing or unreadable file, or one without two numbers, gives the reset position.
    NotePosition read() const;
    FileReadState readState() const;
    // Beyond the size any place file has: damaged, read as the reset position.
    bool tooLarge() const;
    // A file that is there but cannot be read, or is too large, is never written over.
    WriteResult write(const NotePosition &position) const;
    // Top as the user typed it, unchanged; Left in number form. Both values are written
    // or neither: a value the reader could not take back leaves the file as it was.
    WriteResult writeTypedTop(const std::string &topText, float left) const;

private:
    WriteResult writeLine(const std::string &line) const;
    WriteResult refusedNumber() const;

    std::filesystem::path m_path;
};

// One value as the reader takes it: the whole text is a single-precision number (1500,
// -30.5, 1e3) within its range; nothing for anything else, such as 1e40 or "nan".
std::optional<float> positionValue(std::string_view text);

}  // namespace kivora

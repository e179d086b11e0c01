#pragma once

#include "noteposition.h"
#include "unreadablefile.h"
#include "writeresult.h"

#include <filesystem>
#include <string>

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
    // A file that is there but cannot be read is never written over.
    WriteResult write(const NotePosition &position) const;
    // Top as the user typed it, unchanged; Left in number form.
    WriteResult writeTypedTop(const std::string &topText, float left) const;

private:
    WriteResult writeLine(const std::string &line) const;

    std::filesystem::path m_path;
};

}  // namespace kivora

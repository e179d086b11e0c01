#pragma once

#include <cstdint>
#include <string>

namespace kivora {

// One note as stored in its file. Texts are UTF-8; line breaks in the text are CR LF.
struct NoteRecord {
    std::string savedAt;
    std::string noteText;
    std::int32_t backColor = 0;  // red + 256 * green + 65536 * blue; 0: none chosen
    std::string fontName;        // empty: none chosen
    float fontSize = 0.0f;       // points
    bool fontBold = false;
    bool fontItalic = false;

    bool operator==(const NoteRecord &) const = default;
};

}  // namespace kivora

#pragma once

namespace kivora {

// Where the note window stands, in twips from the screen's top-left corner.
struct NotePosition {
    float top = 585.0f;
    float left = 7875.0f;

    static NotePosition reset() { return {}; }
    bool operator==(const NotePosition &) const = default;
};

}  // namespace kivora

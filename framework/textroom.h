#pragma once
// Room for every text of a dialog placed in twips: the design sizes assume the fonts
// they were drawn with, while the fonts at hand may be taller or wider.

class QWidget;

namespace kivora {

class TextRoom {
public:
    // Grows each control of `form` that is too small for its text, keeps the controls of
    // a frame below the frame's title, lets drop-down lists open wide enough for their
    // items, and grows containers and the form for what moved. Controls only grow or move
    // down; nothing that fits is touched.
    static void makeRoom(QWidget *form);
    // Gives `control` `extra` more pixels of height: what lies below it in the same
    // container moves down, and the containers up to the form grow with it.
    static void growDown(QWidget *control, int extra);
};

}  // namespace kivora

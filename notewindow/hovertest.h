#pragma once

namespace kivora::notewindow {

struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Whether a pointer at (x, y) pixels counts as over the window. The comparison is made
// in twips and includes all four edges, so the column just right of the window and the
// row just below it count as over it.
bool pointerIsOver(int x, int y, double twipsPerPixelX, double twipsPerPixelY, const TwipsRect &window);

}  // namespace kivora::notewindow

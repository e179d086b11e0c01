/*
 * Converts a pixel position to twips and tests it against a window rectangle.
 */
#include "notewindow/hovertest.h"

namespace kivora::notewindow {

bool pointerIsOver(int x, int y, double twipsPerPixelX, double twipsPerPixelY, const TwipsRect &window)
{
    // At 15 twips per pixel, x = 100 becomes 1500.
    const float pointerX = static_cast<float>(x * twipsPerPixelX);
    const float pointerY = static_cast<float>(y * twipsPerPixelY);
    return window.left <= pointerX && pointerX <= window.left + window.width
           && window.top <= pointerY && pointerY <= window.top + window.height;
}

}  // namespace kivora::notewindow

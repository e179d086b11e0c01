/*
 * Picks the top-left corner for showing the note window: the stored place, else the reset place,
 * else one fitted to the primary screen.
 */
#include "notewindow/noteplacement.h"

#include "framework/screenplacement.h"

#include <algorithm>

namespace kivora::notewindow {

bool NotePlacement::isOnAnyScreen(const QRect &window, const QList<QRect> &screens)
{
    // Sharing one pixel is enough; an empty screen list gives false.
    return std::any_of(screens.begin(), screens.end(), [&](const QRect &screen) { return screen.intersects(window); });
}

QPoint NotePlacement::shownAt(const QRect &stored, const QPoint &resetPlace, const QList<QRect> &screens,
                              const QRect &primaryArea)
{
    // Without screens to go by (none reported yet) nothing is known to be off.
    if (screens.isEmpty() || isOnAnyScreen(stored, screens))
        return stored.topLeft();
    const QRect reset(resetPlace, stored.size());
    // With an empty primary area there is nothing to fit into, so the reset place is returned
    // unchecked.
    if (isOnAnyScreen(reset, screens) || primaryArea.isEmpty())
        return resetPlace;
    return ScreenPlacement::keptOnScreen(reset, primaryArea);
}

}  // namespace kivora::notewindow

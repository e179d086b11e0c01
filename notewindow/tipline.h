#pragma once

#include <string>

namespace kivora::notewindow {

// The tip at the bottom of the note window, picked by the second of the minute and,
// between seconds 10 and 39, by the hour of the day (0..23).
std::string tipLineFor(int hour, int second);

}  // namespace kivora::notewindow

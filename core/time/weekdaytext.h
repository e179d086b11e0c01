#pragma once

#include <string>

namespace kivora {

// Weekday number 1..7 (Sunday first) to its Chinese name, "星期日" to "星期六".
// Numbers outside that range give the empty text.
std::string weekdayText(int weekdayNumber);

}  // namespace kivora

#pragma once

#include <string>

namespace kivora {

// Shortest decimal form that reads back as the same float, with a full stop and never an
// exponent: 10.5, 9.75, 12, 585.
std::string shortestDecimalText(float value);

}  // namespace kivora

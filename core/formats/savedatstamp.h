#pragma once

#include "core/time/localdatetime.h"

#include <string>

namespace kivora {

// The "saved at" stamp of a note: "03-07-2010 星期日 9:05:07".
std::string savedAtStamp(const LocalDateTime &moment);

}  // namespace kivora

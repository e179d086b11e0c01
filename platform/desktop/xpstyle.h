#pragma once

namespace kivora::xpstyle {

// Readies the system's visual style for the manager's controls before any window opens.
// True when that raised no error. Qt draws native styles by itself, so only Windows has
// anything to do here.
bool InitStyles();

}  // namespace kivora::xpstyle

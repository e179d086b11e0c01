/*
 * Reports success at once, so callers need no platform check.
 */
#include "platform/desktop/xpstyle.h"

namespace kivora::xpstyle {

bool InitStyles()
{
    return true;
}

}  // namespace kivora::xpstyle

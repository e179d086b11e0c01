/*
 * Registers the common controls library's extended combo box class and returns whether that
 * worked.
 */
#include "platform/desktop/xpstyle.h"

#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>

namespace kivora::xpstyle {

bool InitStyles()
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_USEREX_CLASSES;
    return InitCommonControlsEx(&controls) != FALSE;
}

}  // namespace kivora::xpstyle
#endif

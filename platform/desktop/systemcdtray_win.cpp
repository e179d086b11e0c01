/*
 * Sends MCI command strings to the CDAudio device and drops the returned error codes, so failures
 * go unreported.
 */
#include "platform/desktop/systemcdtray.h"

#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>

namespace kivora {

void SystemCdTray::open()
{
    mciSendStringW(L"set CDAudio door open", nullptr, 0, nullptr);
}

void SystemCdTray::close()
{
    mciSendStringW(L"set CDAudio door closed", nullptr, 0, nullptr);
}

}  // namespace kivora
#endif

#include "platform/desktop/systemcdtray.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kivora {
namespace {

// O_NONBLOCK opens the drive even without a disc in it.
void sendToDrive(unsigned long request)
{
    const int drive = ::open("/dev/cdrom", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (drive < 0)
        return;
    ::ioctl(drive, request, 0);
    ::close(drive);
}

}  // namespace

void SystemCdTray::open()
{
    sendToDrive(CDROMEJECT);
}

void SystemCdTray::close()
{
    sendToDrive(CDROMCLOSETRAY);
}

}  // namespace kivora

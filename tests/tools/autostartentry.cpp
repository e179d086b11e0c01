// Writes one log-on entry through the manager's own writer, for a check of the entry by
// the desktop's own reader:
//   autostartentry FOLDER NAME PROGRAM
// Exits 1, with the notice the manager would show, when the entry is refused.
#include "core/autostart/xdgautostart.h"

#include <iostream>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::cerr << "usage: autostartentry FOLDER NAME PROGRAM\n";
        return 2;
    }
    kivora::XdgAutostart autostart(argv[1]);
    const kivora::WriteResult result = autostart.add(argv[2], argv[3]);
    if (!result) {
        std::cerr << kivora::describeWriteFailure(result) << '\n';
        return 1;
    }
    return 0;
}

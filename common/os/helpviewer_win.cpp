/*
 * Builds the call that opens a compiled help file with hh.exe, named by its full path in the
 * Windows folder.
 */
#include "helpviewer.h"

#include <windows.h>

#include <vector>

namespace kivora {

ProgramCall helpViewerCall(const QString &helpFile)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    UINT length = GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    // A result above the buffer size is the length needed, terminating null included; a result
    // that fits leaves the null out.
    if (length > buffer.size()) {
        buffer.resize(length);
        length = GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    const QString windowsFolder = QString::fromWCharArray(buffer.data(), static_cast<int>(length));
    return ProgramCall{windowsFolder + QStringLiteral("\\hh.exe"), {helpFile}};
}

}  // namespace kivora

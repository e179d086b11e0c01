/*
 * Builds the calls with each viewer's full path in the Windows folder, so no search along PATH
 * decides which program runs.
 */
#include "platform/window/helpviewer.h"

#include <windows.h>

#include <vector>

namespace kivora {
namespace {

QString windowsFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    UINT length = GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    // A buffer too short makes the call return the size it needs, ending null included; the second
    // call returns the length without it.
    if (length > buffer.size()) {
        buffer.resize(length);
        length = GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    return QString::fromWCharArray(buffer.data(), static_cast<int>(length));
}

}  // namespace

ProgramCall helpViewerCall(const QString &helpFile)
{
    return ProgramCall{windowsFolder() + QStringLiteral("\\hh.exe"), {helpFile}};
}

ProgramCall textViewerCall(const QString &textFile)
{
    return ProgramCall{windowsFolder() + QStringLiteral("\\notepad.exe"), {textFile}};
}

}  // namespace kivora

#include "platform/window/singleinstancelock.h"

#include <QFileInfo>

#include <windows.h>

namespace kivora {

struct SingleInstance::Lock::Parts {
    std::wstring name;
    HANDLE mutex = nullptr;
};

// A named mutex is Windows' lock file: the system closes a killed owner's handle, and the
// mutex goes with the last handle. "Local\" keeps it to this log-on session, the
// instance's name (the file name of `base`) to this program and data folder.
SingleInstance::Lock::Lock(const QString &base) : m_parts(std::make_unique<Parts>())
{
    m_parts->name = (QStringLiteral("Local\\kivora-") + QFileInfo(base).fileName()).toStdWString();
}

SingleInstance::Lock::~Lock()
{
    if (m_parts->mutex)
        ::CloseHandle(m_parts->mutex);
}

SingleInstance::Lock::Outcome SingleInstance::Lock::take()
{
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, m_parts->name.c_str());
    if (!mutex)  // held under another user's rights (access denied): run alone
        return Outcome::Unavailable;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return Outcome::HeldByAnother;
    }
    m_parts->mutex = mutex;
    return Outcome::Taken;
}

}  // namespace kivora

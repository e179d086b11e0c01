/*
 * Registers programs to start with Windows through the machine-wide Run key. The factory's object
 * holds both the registry access and the RunKeyAutostart that works through it, and hands each add
 * and remove on to the latter.
 */
#include "core/autostart/autostart.h"
#include "core/autostart/runkeyautostart.h"

#ifdef _WIN32
#include <windows.h>

namespace kivora {
namespace {

// The Run key of the whole machine, reached through the wide registry calls.
class Win32RunKey final : public RunKeyRegistry {
public:
    long createKey() override
    {
        // An existing key is opened rather than replaced, so its other values stay.
        return RegCreateKeyW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", &m_key);
    }
    long setString(const std::wstring &name, const std::wstring &data) override
    {
        // REG_SZ data is measured in bytes with its terminating null: "ab" gives (2 + 1) * 2 = 6.
        const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
        return RegSetValueExW(m_key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(data.c_str()), bytes);
    }
    long deleteValue(const std::wstring &name) override { return RegDeleteValueW(m_key, name.c_str()); }
    void closeKey() override { RegCloseKey(m_key); }

private:
    HKEY m_key = nullptr;
};

class SystemRunKeyAutostart final : public Autostart {
public:
    WriteResult add(const std::string &name, const std::filesystem::path &program) override
    {
        return m_autostart.add(name, program);
    }
    WriteResult remove(const std::string &name) override { return m_autostart.remove(name); }

private:
    // Declared before m_autostart, which is constructed with it and destroyed first.
    Win32RunKey m_registry;
    RunKeyAutostart m_autostart{m_registry};
};

}  // namespace

std::unique_ptr<Autostart> makeSystemAutostart()
{
    return std::make_unique<SystemRunKeyAutostart>();
}

}  // namespace kivora
#endif

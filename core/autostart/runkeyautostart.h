#pragma once

#include "core/autostart/autostart.h"

namespace kivora {

// The machine's Run key as the log-on start uses it: open (creating it when absent), set
// or delete one string value, close. Each call gives the system's error code, 0 for
// success.
class RunKeyRegistry {
public:
    virtual ~RunKeyRegistry() = default;
    virtual long createKey() = 0;
    virtual long setString(const std::wstring &name, const std::wstring &data) = 0;
    virtual long deleteValue(const std::wstring &name) = 0;
    virtual void closeKey() = 0;
};

inline constexpr const char *kRunKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Log-on start on Windows: a string value under the Run key holding the program's quoted
// path, since Windows runs the value as a command line.
class RunKeyAutostart final : public Autostart {
public:
    explicit RunKeyAutostart(RunKeyRegistry &registry);
    WriteResult add(const std::string &name, const std::filesystem::path &program) override;
    WriteResult remove(const std::string &name) override;

private:
    RunKeyRegistry &m_registry;
};

}  // namespace kivora

/*
 * Turns adding and removing a log-on entry into calls on a RunKeyRegistry: open the key, change
 * one value, close the key. The error code of a failing step becomes a WriteResult that names the
 * step and the value. The registry object is held by reference, so it must outlive the
 * RunKeyAutostart.
 */
#include "core/autostart/runkeyautostart.h"

namespace kivora {
namespace {

constexpr long kValueNotFound = 2;  // ERROR_FILE_NOT_FOUND
constexpr long kAccessDenied = 5;   // ERROR_ACCESS_DENIED

// Widens char by char without decoding, so only ASCII names come through unchanged.
std::wstring wide(const std::string &ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

WriteResult registryFailure(WriteStep step, const std::string &name, long error)
{
    return WriteResult::failure(step, std::filesystem::path(kRunKeyPath) / name,
                                error == kAccessDenied ? WriteProblem::AccessDenied : WriteProblem::Other,
                                "registry error " + std::to_string(error));
}

}  // namespace

RunKeyAutostart::RunKeyAutostart(RunKeyRegistry &registry) : m_registry(registry) {}

WriteResult RunKeyAutostart::add(const std::string &name, const std::filesystem::path &program)
{
    if (const long error = m_registry.createKey())
        return registryFailure(WriteStep::Open, name, error);
    const long error = m_registry.setString(wide(name), L"\"" + program.wstring() + L"\"");
    // Closed before the error is looked at, so a failed write leaves no key open; a failed
    // createKey returns without a close.
    m_registry.closeKey();
    return error ? registryFailure(WriteStep::Write, name, error) : WriteResult::success();
}

WriteResult RunKeyAutostart::remove(const std::string &name)
{
    if (const long error = m_registry.createKey())
        return registryFailure(WriteStep::Open, name, error);
    const long error = m_registry.deleteValue(wide(name));
    m_registry.closeKey();
    // Code 2 means there was nothing to delete and passes as success; code 5 is reported as
    // AccessDenied.
    return error && error != kValueNotFound ? registryFailure(WriteStep::Write, name, error)
                                            : WriteResult::success();
}

}  // namespace kivora

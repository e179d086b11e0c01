#include "core/files/instancename.h"

#include <cstdint>
#include <system_error>

namespace kivora {
namespace {

// FNV-1a: stable across builds and systems, which a name two programs must agree on needs;
// nothing here depends on the name being hard to guess (the folder it lies in is private).
std::uint64_t fnv1a(const std::string &bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::filesystem::path canonicalFolder(const std::filesystem::path &folder)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::weakly_canonical(folder, error);
    if (error)
        absolute = std::filesystem::absolute(folder, error).lexically_normal();
    // "/a/b/" and "/a/b" are one folder.
    if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path())
        absolute = absolute.parent_path();
    return absolute;
}

}  // namespace

std::string instanceName(const std::string &program, const std::filesystem::path &dataFolder)
{
    const std::filesystem::path folder = canonicalFolder(dataFolder);
    const std::u8string spelled = folder.generic_u8string();
    std::uint64_t hash = fnv1a(std::string(spelled.begin(), spelled.end()));
    std::string digits(16, '0');
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, hash >>= 4)
        *digit = "0123456789abcdef"[hash & 0xf];
    return program + "-" + digits;
}

}  // namespace kivora

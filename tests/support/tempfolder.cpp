/*
 * Makes a folder of its own under the system's temporary directory, reads and writes whole files
 * in it by name, and deletes it with everything inside when the object goes.
 */
#include "tests/support/tempfolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kivora::test {

TempFolder::TempFolder()
{
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("kivora test " + std::to_string(random()));  // a blank on purpose
        // False means that a directory of this name already exists; it is left alone and another
        // number tried, so the destructor only ever deletes a folder made here.
        if (std::filesystem::create_directory(candidate)) {
            // Open to every user, so tests may look at it as an unprivileged user too.
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all
                                                        | std::filesystem::perms::group_read
                                                        | std::filesystem::perms::group_exec
                                                        | std::filesystem::perms::others_read
                                                        | std::filesystem::perms::others_exec);
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder()
{
    // The error code overloads keep a failed cleanup from throwing out of the destructor.
    std::error_code ignored;
    // A test may have taken rights away from the folder; without them its contents could not be
    // deleted.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::writeBytes(const std::string &name, const std::string &bytes) const
{
    // Binary mode and the explicit size keep line ends and zero bytes as given, such as the nine
    // zeros in config.dat.
    std::ofstream file(m_path / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::readBytes(const std::string &name) const
{
    // A file that cannot be opened reads as an empty string; exists() tells a missing file from an
    // empty one.
    std::ifstream file(m_path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool TempFolder::exists(const std::string &name) const
{
    return std::filesystem::exists(m_path / name);
}

}  // namespace kivora::test

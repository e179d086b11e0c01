/*
 * Reads a regular file in binary mode, in 8192-byte chunks, so line endings arrive unchanged.
 */
#include "filebytes.h"

#include <cstdio>
#include <memory>

namespace kivora {

std::optional<std::string> readFileBytes(const std::filesystem::path &path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(_wfopen(path.c_str(), L"rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[8192];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    // fread returns 0 both at the end and on an error; this check keeps a partial read from being
    // returned.
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

}  // namespace kivora

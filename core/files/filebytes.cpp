/*
 * Rereads a file until the caller's test accepts its bytes or the tries run out.
 */
#include "core/files/filebytes.h"

#include <chrono>
#include <thread>

namespace kivora {

std::optional<std::string> readSettledFileBytes(const std::filesystem::path &path,
                                                const std::function<bool(std::string_view)> &isWhole,
                                                size_t limit)
{
    constexpr int kReads = 5;
    std::optional<std::string> bytes = readFileBytes(path, limit);
    // At most four rereads follow the first read, after pauses of 10, 20, 30 and 40 ms, 100 ms in
    // all.
    for (int read = 1; read < kReads && bytes && bytes->size() <= limit && !isWhole(*bytes); ++read) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * read));
        bytes = readFileBytes(path, limit);
    }
    return bytes;
}

}  // namespace kivora

#pragma once

#include "core/files/writeresult.h"
#include "core/time/localdatetime.h"

#include <filesystem>
#include <optional>

namespace kivora {

// lastwatch.dat: the moment the manager last watched an armed reminder, on the local wall
// clock, as one line "2028-03-05 07:59:40" CR LF.
class LastWatchFile {
public:
    explicit LastWatchFile(const std::filesystem::path &programFolder);

    // Nothing when the file is missing, unreadable or holds no such line.
    std::optional<LocalDateTime> read() const;
    // A file too large to be one is damaged: it reads as nothing and is never written over.
    WriteResult write(const LocalDateTime &moment) const;
    bool tooLarge() const;
    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace kivora

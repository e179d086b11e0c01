/*
 * Stores one moment as a line of text and reads it back. Reading passes through three gates, the
 * file's size, the shape of the line and the range of its fields, and gives nothing if one fails.
 * Writing formats the line and replaces the whole file, unless the existing one is oversized.
 */
#include "core/reminders/lastwatchfile.h"

#include "core/files/durablefile.h"
#include "core/files/filebytes.h"
#include "core/files/unreadablefile.h"
#include "core/formats/notesizelimit.h"

#include <cstdio>

namespace kivora {
LastWatchFile::LastWatchFile(const std::filesystem::path &programFolder) : m_path(programFolder / "lastwatch.dat") {}

bool LastWatchFile::tooLarge() const
{
    return fileLargerThan(m_path, kLastWatchFileSizeLimit);
}

std::optional<LocalDateTime> LastWatchFile::read() const
{
    const auto bytes = readFileBytes(m_path, kLastWatchFileSizeLimit);
    if (!bytes || bytes->size() > kLastWatchFileSizeLimit)
        return std::nullopt;
    LocalDateTime moment;
    char end = 0;
    // The seventh field catches the character after the seconds: a line that ends there gives 6,
    // one with CR LF gives 7, and "07:59:401" leaves '1' in end and is refused.
    const int fields = std::sscanf(bytes->c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &moment.year, &moment.month,
                                   &moment.day, &moment.hour, &moment.minute, &moment.second, &end);
    if (fields < 6 || (fields == 7 && end != '\r' && end != '\n'))
        return std::nullopt;
    // %2d also takes a sign, so "-5" would arrive as a negative hour without the lower bounds.
    if (moment.month < 1 || moment.month > 12 || moment.day < 1 || moment.day > 31 || moment.hour > 23
        || moment.minute > 59 || moment.second > 59 || moment.hour < 0 || moment.minute < 0 || moment.second < 0)
        return std::nullopt;
    return moment;
}

WriteResult LastWatchFile::write(const LocalDateTime &moment) const
{
    char line[48];
    const int length = std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d:%02d\r\n", moment.year, moment.month,
                                     moment.day, moment.hour, moment.minute, moment.second);
    if (fileLargerThan(m_path, kLastWatchFileSizeLimit))
        return WriteResult::failure(WriteStep::ReadExisting, m_path, WriteProblem::Oversized, {});
    return replaceFileContents(m_path, std::string_view(line, static_cast<size_t>(length)));
}

}  // namespace kivora

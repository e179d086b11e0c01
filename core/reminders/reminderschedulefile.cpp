/*
 * Loads the three reminder entries from the one-line remin.ini and writes them back as one line.
 * Reading starts from three defaults and lays the fields of the first line over them, so a short
 * line still yields a full schedule. The object keeps only the path; the read, the checks and the
 * write all pass the same size limit.
 */
#include "core/reminders/reminderschedulefile.h"

#include "core/files/durablefile.h"
#include "core/files/filebytes.h"
#include "core/files/unreadablefile.h"
#include "core/formats/notesizelimit.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace kivora {
namespace {

std::string firstLine(const std::string &bytes)
{
    return bytes.substr(0, bytes.find_first_of("\r\n"));
}

std::vector<std::string> quotedFields(const std::string &line)
{
    std::vector<std::string> fields;
    size_t open = line.find('"');
    while (open != std::string::npos) {
        const size_t close = line.find('"', open + 1);
        // A quote without a partner ends the scan and its text is dropped: "a","b gives only a,
        // and the later entries keep their defaults.
        if (close == std::string::npos)
            break;
        fields.push_back(line.substr(open + 1, close - open - 1));
        open = line.find('"', close + 1);
    }
    return fields;
}

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> commaFields(const std::string &line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // The <= lets a trailing comma yield one last empty field: for "a," start reaches 2, the
    // line's size, and the loop runs once more.
    while (start <= line.size()) {
        const size_t comma = std::min(line.find(',', start), line.size());
        fields.push_back(trimmed(line.substr(start, comma - start)));
        start = comma + 1;
    }
    return fields;
}

// One line ended by CR LF, its quotes paired, as every writer leaves it.
bool isWholeSchedule(std::string_view bytes)
{
    // The first line feed must be the last byte, which rules out a second line.
    return bytes.size() >= 2 && bytes.find('\n') == bytes.size() - 1 && bytes.substr(bytes.size() - 2) == "\r\n"
           && std::count(bytes.begin(), bytes.end(), '"') % 2 == 0;
}

}  // namespace

ReminderScheduleFile::ReminderScheduleFile(const std::filesystem::path &programFolder)
    : m_path(programFolder / "remin.ini")
{
}

ReminderSchedule ReminderScheduleFile::read() const
{
    ReminderSchedule schedule;
    schedule.entries.fill(kDefaultReminderEntry);
    const auto bytes = readSettledFileBytes(m_path, isWholeSchedule, kScheduleFileSizeLimit);
    if (!bytes || bytes->size() > kScheduleFileSizeLimit)
        return schedule;
    const std::string line = firstLine(*bytes);
    const std::vector<std::string> fields =
        line.find('"') != std::string::npos ? quotedFields(line) : commaFields(line);
    // A quoted field counts even when empty, while an empty unquoted one leaves the default:
    // ,00000|8:00:00 changes only the second entry. Fields past the third are ignored.
    for (size_t i = 0; i < schedule.entries.size() && i < fields.size(); ++i)
        if (!fields[i].empty() || line.find('"') != std::string::npos)
            schedule.entries[i] = fields[i];
    return schedule;
}

FileReadState ReminderScheduleFile::readState() const
{
    return readStateOf(m_path, kScheduleFileSizeLimit);
}

bool ReminderScheduleFile::tooLarge() const
{
    return fileLargerThan(m_path, kScheduleFileSizeLimit);
}

WriteResult ReminderScheduleFile::write(const ReminderSchedule &schedule) const
{
    // Read as three defaults, an unreadable or damaged file would lose what it holds.
    if (auto refusal = refusalToWriteOverUnshown(m_path, kScheduleFileSizeLimit))
        return *refusal;
    const auto &e = schedule.entries;
    return replaceFileContents(m_path, "\"" + e[0] + "\",\"" + e[1] + "\",\"" + e[2] + "\"\r\n");
}

}  // namespace kivora

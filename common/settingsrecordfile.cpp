#include "settingsrecordfile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kivora {
namespace {

std::streamoff recordOffset(SettingsRecord record)
{
    return static_cast<std::streamoff>(kSettingsRecordLength) * (static_cast<int>(record) - 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

SettingsRecordFile::SettingsRecordFile(std::filesystem::path programFolder)
    : m_path(std::move(programFolder) / "config.dat")
{
}

void SettingsRecordFile::createIfMissing() const
{
    // Append mode creates a missing file without truncating one that the other program
    // may have created a moment ago. In a folder we may not write to, nothing is created
    // and every record simply reads as absent.
    std::error_code error;
    if (!std::filesystem::exists(m_path, error))
        std::ofstream(m_path, std::ios::binary | std::ios::app);
}

std::optional<std::string> SettingsRecordFile::read(SettingsRecord record) const
{
    createIfMissing();
    // Reading needs no write permission: a read-only program folder still has its settings.
    std::ifstream file(m_path, std::ios::binary);
    if (!file)
        return std::nullopt;
    file.seekg(recordOffset(record));
    std::string bytes(kSettingsRecordLength, '\0');
    file.read(bytes.data(), kSettingsRecordLength);
    if (file.gcount() != kSettingsRecordLength)
        return std::nullopt;
    return bytes;
}

WriteResult SettingsRecordFile::write(SettingsRecord record, int digit) const
{
    const auto keyPart = settingsKeyPart(record);
    if (!keyPart || digit < 0 || digit > 9)
        return WriteResult::failure(WriteStep::Write, m_path, WriteProblem::Other, {});
    const std::string text = *keyPart + static_cast<char>('0' + digit);

    createIfMissing();
    errno = 0;
    std::fstream file(m_path, std::ios::binary | std::ios::in | std::ios::out);
    if (!file)
        return failure(WriteStep::Open);
    // One write at the record's place. Past the end of a short file the file system fills
    // the gap with zero bytes itself, so a record the other program has just written
    // into that gap is never overwritten by padding computed from an older length.
    file.seekp(recordOffset(record));
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.flush();
    return file.good() ? WriteResult::success() : failure(WriteStep::Write);
}

WriteResult SettingsRecordFile::failure(WriteStep step) const
{
    const int error = errno;
    return WriteResult::failure(step, m_path, error ? writeProblemFromErrno(error) : WriteProblem::Other,
                                error ? std::strerror(error) : std::string{});
}

int SettingsRecordFile::numericValue(SettingsRecord record) const
{
    const auto value = characterValue(record);
    return value ? *value - '0' : 0;
}

std::optional<char> SettingsRecordFile::characterValue(SettingsRecord record) const
{
    const auto bytes = read(record);
    if (!bytes || !isDigit(bytes->back()))
        return std::nullopt;
    return bytes->back();
}

}  // namespace kivora

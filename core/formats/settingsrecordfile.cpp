#include "core/formats/settingsrecordfile.h"

#include "core/files/durablefile.h"
#include "core/files/filebytes.h"
#include "core/files/unreadablefile.h"
#include "core/formats/notesizelimit.h"

#include <cerrno>
#include <cstring>

namespace kivora {
namespace {

long recordOffset(SettingsRecord record)
{
    return static_cast<long>(kSettingsRecordLength) * (static_cast<int>(record) - 1);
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
        openFile(m_path, "ab");
}

std::optional<std::string> SettingsRecordFile::read(SettingsRecord record) const
{
    createIfMissing();
    // Reading needs no write permission: a read-only program folder still has its settings.
    const auto bytes = readFileBytes(m_path, kSettingsFileSizeLimit);
    const auto offset = static_cast<std::size_t>(recordOffset(record));
    if (!bytes || bytes->size() > kSettingsFileSizeLimit || bytes->size() < offset + kSettingsRecordLength)
        return std::nullopt;
    return bytes->substr(offset, kSettingsRecordLength);
}

WriteResult SettingsRecordFile::write(SettingsRecord record, int digit) const
{
    const auto keyPart = settingsKeyPart(record);
    if (!keyPart || digit < 0 || digit > 9)
        return WriteResult::failure(WriteStep::Write, m_path, WriteProblem::Other, {});
    const std::string text = *keyPart + static_cast<char>('0' + digit);

    createIfMissing();
    // Read as no settings at all, a damaged file would lose what it holds.
    if (tooLarge())
        return WriteResult::failure(WriteStep::ReadExisting, m_path, WriteProblem::Oversized, {});
    const WriteTarget target = writeTargetOf(m_path);
    if (target.refusal)
        return *target.refusal;
    errno = 0;
    const FileHandle file = openFile(target.path, "r+b");
    if (!file)
        return failure(WriteStep::Open);
    // One write at the record's place. Past the end of a short file the file system fills
    // the gap with zero bytes itself, so a record the other program has just written
    // into that gap is never overwritten by padding computed from an older length.
    const bool written = std::fseek(file.get(), recordOffset(record), SEEK_SET) == 0
                         && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size()
                         && std::fflush(file.get()) == 0;
    return written ? WriteResult::success() : failure(WriteStep::Write);
}

bool SettingsRecordFile::tooLarge() const
{
    return fileLargerThan(m_path, kSettingsFileSizeLimit);
}

WriteResult SettingsRecordFile::failure(WriteStep step) const
{
    const int error = errno;
    return WriteResult::failure(step, m_path, error ? writeProblemAt(m_path, error) : WriteProblem::Other,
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

#include "settingsrecordfile.h"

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

bool SettingsRecordFile::ensureExists() const
{
    // Append mode creates a missing file without truncating one that the other program
    // may have created a moment ago.
    std::ofstream create(m_path, std::ios::binary | std::ios::app);
    return create.good();
}

std::optional<std::string> SettingsRecordFile::read(SettingsRecord record) const
{
    if (!ensureExists())
        return std::nullopt;
    std::ifstream file(m_path, std::ios::binary);
    file.seekg(recordOffset(record));
    std::string bytes(kSettingsRecordLength, '\0');
    file.read(bytes.data(), kSettingsRecordLength);
    if (file.gcount() != kSettingsRecordLength)
        return std::nullopt;
    return bytes;
}

bool SettingsRecordFile::write(SettingsRecord record, int digit) const
{
    const auto keyPart = settingsKeyPart(record);
    if (!keyPart || digit < 0 || digit > 9 || !ensureExists())
        return false;
    const std::string text = *keyPart + static_cast<char>('0' + digit);

    std::fstream file(m_path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    const std::streamoff offset = recordOffset(record);
    if (size < offset) {
        file.seekp(size);
        file << std::string(static_cast<size_t>(offset - size), '\0');
    }
    file.seekp(offset);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.flush();
    return file.good();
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

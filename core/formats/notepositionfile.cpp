/*
 * Keeps a window position as one line of two numbers and reads it back. Reading cuts the first
 * line into fields, converts them through positionValue and falls back to the reset position
 * unless both convert. Writing checks both values before it builds the line, and writeLine can
 * still refuse before the file is replaced.
 */
#include "core/formats/notepositionfile.h"

#include "core/files/durablefile.h"
#include "core/files/filebytes.h"
#include "core/files/unreadablefile.h"
#include "core/formats/notesizelimit.h"
#include "core/text/decimaltext.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace kivora {
namespace {

// The minus takes the place of the leading blank, so the digits come from the absolute value: 585
// gives " 585 " and -30.5 gives "-30.5 ".
std::string numberField(float value)
{
    const std::string digits = shortestDecimalText(std::fabs(value));
    return (value < 0 ? "-" : " ") + digits + ' ';
}

class ValueReader {
public:
    explicit ValueReader(std::string_view line) : m_line(line) {}

    // Each call goes on where the last one stopped. In " 585  7875 " the first takes 585 and stops
    // at the blank after it; the second skips both blanks and takes 7875.
    std::optional<float> nextNumber()
    {
        while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t'))
            ++m_pos;
        const size_t start = m_pos;
        while (m_pos < m_line.size() && !isDelimiter(m_line[m_pos]))
            ++m_pos;
        const std::string_view text = m_line.substr(start, m_pos - start);
        // The comma goes with the field before it, so "585,7875" reads as two numbers.
        if (m_pos < m_line.size() && m_line[m_pos] == ',')
            ++m_pos;
        return positionValue(text);
    }

private:
    static bool isDelimiter(char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n'; }

    std::string_view m_line;
    size_t m_pos = 0;
};

}  // namespace

std::optional<float> positionValue(std::string_view text)
{
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit and accepts "inf", so the end
    // pointer rules out "12abc" and isfinite the infinities.
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

NotePositionFile::NotePositionFile(std::filesystem::path programFolder)
    : m_path(std::move(programFolder) / "pset.dat")
{
}

namespace {

std::optional<NotePosition> positionIn(std::string_view bytes)
{
    ValueReader reader(bytes.substr(0, bytes.find('\n')));
    const auto top = reader.nextNumber();
    const auto left = reader.nextNumber();
    if (!top || !left)
        return std::nullopt;
    return NotePosition{*top, *left};
}

// One line of two numbers ended by CR LF, as every writer leaves it.
bool isWholePosition(std::string_view bytes)
{
    // The first line feed must be the last byte, which rules out a second line; the size test
    // keeps size() - 2 from wrapping around.
    return bytes.size() >= 2 && bytes.find('\n') == bytes.size() - 1 && bytes.substr(bytes.size() - 2) == "\r\n"
           && positionIn(bytes);
}

}  // namespace

NotePosition NotePositionFile::read() const
{
    const auto bytes = readSettledFileBytes(m_path, isWholePosition, kPositionFileSizeLimit);
    if (!bytes || bytes->size() > kPositionFileSizeLimit)
        return NotePosition::reset();
    return positionIn(*bytes).value_or(NotePosition::reset());
}

FileReadState NotePositionFile::readState() const
{
    return readStateOf(m_path, kPositionFileSizeLimit);
}

bool NotePositionFile::tooLarge() const
{
    return fileLargerThan(m_path, kPositionFileSizeLimit);
}

WriteResult NotePositionFile::refusedNumber() const
{
    return WriteResult::failure(WriteStep::Encode, m_path, WriteProblem::UnstorableNumber, {});
}

WriteResult NotePositionFile::write(const NotePosition &position) const
{
    if (!std::isfinite(position.top) || !std::isfinite(position.left))
        return refusedNumber();
    return writeLine(numberField(position.top) + numberField(position.left) + "\r\n");
}

WriteResult NotePositionFile::writeTypedTop(const std::string &topText, float left) const
{
    // positionValue has to consume all of topText, so no blank, comma or line break in it can
    // shift the fields.
    if (!positionValue(topText) || !std::isfinite(left))
        return refusedNumber();
    // The number form of a negative left starts with its minus, not a blank; without one
    // the typed top would run into it and the line would no longer read.
    const std::string gap = left < 0 ? " " : "";
    return writeLine(topText + gap + numberField(left) + "\r\n");
}

WriteResult NotePositionFile::writeLine(const std::string &line) const
{
    // Read as the reset place, an unreadable or damaged file would lose what it holds.
    if (auto refusal = refusalToWriteOverUnshown(m_path, kPositionFileSizeLimit))
        return *refusal;
    return replaceFileContents(m_path, line);
}

}  // namespace kivora

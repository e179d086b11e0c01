#include "core/formats/notefileformat.h"

#include "core/text/decimaltext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace kivora {
namespace {

constexpr std::string_view kQuoteEscape = "\xEE\x9D\xA5";  // U+E765, a private-use character

std::string escapeText(std::string_view text)
{
    std::string stored;
    stored.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            stored.append(kQuoteEscape).push_back('q');
        } else if (text.substr(i, kQuoteEscape.size()) == kQuoteEscape) {
            stored.append(kQuoteEscape).push_back('e');
            i += kQuoteEscape.size() - 1;
        } else {
            stored.push_back(text[i]);
        }
    }
    return stored;
}

std::string unescapeText(std::string_view stored)
{
    std::string text;
    text.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const bool escape = stored.substr(i, kQuoteEscape.size()) == kQuoteEscape
                            && i + kQuoteEscape.size() < stored.size();
        const char code = escape ? stored[i + kQuoteEscape.size()] : '\0';
        if (code == 'q' || code == 'e') {
            if (code == 'q')
                text.push_back('"');
            else
                text.append(kQuoteEscape);
            i += kQuoteEscape.size();
        } else {
            text.push_back(stored[i]);
        }
    }
    return text;
}

std::string quoted(std::string_view text)
{
    return '"' + escapeText(text) + '"';
}

const char *booleanText(bool value) { return value ? "#TRUE#" : "#FALSE#"; }

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Splits a record into fields. Blanks and tabs before a field are skipped. A field that
// opens with a quote runs to the next quote (a quote inside the text is kept escaped, see
// escapeText); any other field runs to a comma, a blank or a line end. Whatever follows a
// field up to the next comma or line end is skipped, and that comma or line end (CR LF
// counted as one) closes the field.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : m_text(text) {}

    // The next field's raw value, or nothing when the text has run out.
    std::optional<std::string> next()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
        if (m_pos >= m_text.size())
            return std::nullopt;
        std::string value = m_text[m_pos] == '"' ? quotedValue() : bareValue();
        skipDelimiter();
        return value;
    }

    // Whether the last field read ended the text with the record's CR LF.
    bool endedTheText() const
    {
        return m_pos == m_text.size() && m_text.size() >= 2 && m_text.substr(m_pos - 2) == "\r\n";
    }

private:
    std::string quotedValue()
    {
        const size_t start = ++m_pos;
        const size_t end = std::min(m_text.find('"', start), m_text.size());
        m_pos = std::min(end + 1, m_text.size());
        return unescapeText(m_text.substr(start, end - start));
    }

    std::string bareValue()
    {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && m_text[m_pos] != ' '
               && !isLineEnd(m_text[m_pos]))
            ++m_pos;
        return std::string(m_text.substr(start, m_pos - start));
    }

    void skipDelimiter()
    {
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !isLineEnd(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size())
            return;
        if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

double numberValue(const std::string &field)
{
    double value = 0.0;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    return result.ec == std::errc{} && std::isfinite(value) ? value : 0.0;
}

std::int32_t colourValue(const std::string &field)
{
    const double rounded = std::nearbyint(numberValue(field));
    if (rounded > std::numeric_limits<std::int32_t>::max()
        || rounded < std::numeric_limits<std::int32_t>::min())
        return 0;
    return static_cast<std::int32_t>(rounded);
}

// A number beyond the float's range would not survive the conversion; it reads as 0.
float floatValue(const std::string &field)
{
    const double value = numberValue(field);
    return std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : 0.0f;
}

bool booleanValue(const std::string &field)
{
    if (field == "#TRUE#")
        return true;
    if (field == "#FALSE#")
        return false;
    return numberValue(field) != 0.0;
}

void assignField(NoteRecord &note, int index, const std::string &field)
{
    switch (index) {
    case 0: note.savedAt = field; break;
    case 1: note.noteText = field; break;
    case 2: note.backColor = colourValue(field); break;
    case 3: note.fontName = field; break;
    case 4: note.fontSize = floatValue(field); break;
    case 5: note.fontBold = booleanValue(field); break;
    case 6: note.fontItalic = booleanValue(field); break;
    }
}

}  // namespace

std::string formatNoteRecord(const NoteRecord &record)
{
    return quoted(record.savedAt) + ',' + quoted(record.noteText) + ','
           + std::to_string(record.backColor) + ',' + quoted(record.fontName) + ','
           + shortestDecimalText(record.fontSize) + ',' + booleanText(record.fontBold) + ','
           + booleanText(record.fontItalic) + "\r\n";
}

ParsedNote parseNoteRecord(std::string_view text)
{
    ParsedNote parsed;
    FieldReader reader(text);
    int fieldsRead = 0;
    while (fieldsRead < 7) {
        const auto field = reader.next();
        if (!field)
            break;
        assignField(parsed.record, fieldsRead++, *field);
    }
    parsed.complete = fieldsRead == 7;
    parsed.whole = parsed.complete && reader.endedTheText();
    return parsed;
}

bool isWholeNoteRecord(std::string_view bytes)
{
    return parseNoteRecord(bytes).whole;
}

}  // namespace kivora

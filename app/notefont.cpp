/*
 * Builds a note's font by changing a copy of the current one, step by step.
 */
#include "app/notefont.h"

#include "framework/chinesefont.h"

namespace kivora {

QFont noteFont(const QFont &current, const NoteRecord &note, qreal points)
{
    QFont font = current;
    // This replaces the whole font, so size, bold and italic must be set after it.
    if (!note.fontName.empty())
        font = chineseFont(QString::fromStdString(note.fontName), current.pointSizeF());
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(note.fontBold);
    font.setItalic(note.fontItalic);
    return font;
}

}  // namespace kivora

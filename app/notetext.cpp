/*
 * Swaps line ends while converting between UTF-8 and QString.
 */
#include "app/notetext.h"

namespace kivora {

QString noteTextForEditor(const std::string &noteText)
{
    return QString::fromStdString(noteText).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

std::string noteTextForFile(const QString &editorText)
{
    // replace() edits in place, so the const argument is copied first.
    QString text = editorText;
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
}

}  // namespace kivora

/*
 * Builds and parses one command-line option; both directions share kOption, so they stay in step.
 */
#include "app/remindernoteargument.h"

namespace kivora {
namespace {

const QString kOption = QStringLiteral("--reminder-note");

}  // namespace

QStringList reminderNoteArguments(NoteSlot slot)
{
    return {kOption, QString::number(slot)};
}

std::optional<NoteSlot> reminderNoteFromArguments(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(kOption);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    const QString &value = arguments[at + 1];
    // Must precede value[0], which an empty string lacks; "12" is refused too, not read as 1.
    if (value.size() != 1)
        return std::nullopt;
    return noteSlotFromDigit(value[0].toLatin1());
}

}  // namespace kivora

/*
 * Copies the note's record, puts in the editor's text and font size, and writes it through
 * NoteFile. A failed write returns before the callback or the watcher hears of it. Failing to make
 * the note current only warns, and save() still returns true.
 */
#include "app/notesaver.h"

#include "app/notefilewatcher.h"
#include "app/notetext.h"
#include "framework/msgbox.h"

#include <QPlainTextEdit>

namespace kivora {

NoteSaver::NoteSaver(QWidget *parent, NoteFile notes, NoteFileWatcher &watch)
    : m_parent(parent), m_notes(std::move(notes)), m_watch(watch)
{
}

bool NoteSaver::save(NoteSlot slot, const NoteRecord &note, const QPlainTextEdit &editor, const QString &notSaved,
                     const std::function<void(const NoteRecord &saved)> &onSaved) const
{
    NoteRecord record = note;
    record.noteText = noteTextForFile(editor.toPlainText());
    // The size the note is shown at, also when its file had none to give.
    record.fontSize = static_cast<float>(editor.font().pointSizeF());
    const NoteSaveResult result = m_notes.save(slot, record);
    if (!result.saved()) {
        MsgBox::warnWriteFailure(m_parent, notSaved, result.note);
        return false;
    }
    if (onSaved)
        onSaved(record);
    // Comes before the warning below: if that box runs an event loop, the watcher's timer could
    // fire and report this save as foreign.
    m_watch.knowWritten(result.writtenBytes);
    if (!result.madeCurrent()) {
        MsgBox::warnWriteFailure(
            m_parent, QStringLiteral("便条已经保存，但没能把它记为当前便条，下次打开时可能显示另一张便条。"),
            result.currentNote);
    }
    return true;
}

}  // namespace kivora

#pragma once

#include "core/formats/notefile.h"

#include <QString>

#include <functional>

class QPlainTextEdit;
class QWidget;

namespace kivora {

class NoteFileWatcher;

// Saves what a program's editor shows into its note: the note's record with the typed
// text and the size the text is shown at, stamped and written through NoteFile. What
// fails is told to the user; the watcher learns the bytes written, so the program does
// not take its own save for another program's.
class NoteSaver {
public:
    NoteSaver(QWidget *parent, NoteFile notes, NoteFileWatcher &watch);

    // False when the note is not on disk: the user was told, in the program's own
    // words `notSaved`. `onSaved` gets the record as saved before anything else is said.
    bool save(NoteSlot slot, const NoteRecord &note, const QPlainTextEdit &editor, const QString &notSaved,
              const std::function<void(const NoteRecord &saved)> &onSaved = {}) const;

private:
    QWidget *m_parent;
    NoteFile m_notes;
    NoteFileWatcher &m_watch;
};

}  // namespace kivora

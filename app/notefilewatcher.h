#pragma once

#include "core/formats/noteslot.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <optional>
#include <string>

namespace kivora {

// Tells when the file of the note a window shows was saved by someone else. Saves
// replace the file by renaming a new one over it, so the folder is watched as well as
// the file; the file's bytes as this window last knew them tell its own saves apart.
// The watch costs nothing while the folder is quiet: no timer runs between changes.
class NoteFileWatcher : public QObject {
    Q_OBJECT

public:
    NoteFileWatcher(std::filesystem::path dataFolder, QObject *parent);

    // Watches `slot`, taking the file as it is now as known. Call it before loading the
    // note: a save landing between the two then shows up as a change, not as nothing.
    void follow(NoteSlot slot);
    // The window wrote these bytes itself; they are no news.
    void knowWritten(const std::string &bytes);

Q_SIGNALS:
    // The watched note's file holds something this window neither loaded nor wrote.
    void savedElsewhere(NoteSlot slot);

private:
    std::filesystem::path notePath() const;
    void watchPaths();
    void check();

    std::filesystem::path m_folder;
    QFileSystemWatcher m_watcher;
    // Gathers the burst of changes one save makes (temporary, rename, config.dat).
    QTimer m_settle;
    NoteSlot m_slot = 0;
    std::optional<std::string> m_known;
};

}  // namespace kivora

#include "app/notefilewatcher.h"

#include "core/files/filebytes.h"
#include "core/formats/notesizelimit.h"

namespace kivora {
namespace {

constexpr int kSettleMs = 50;

QString qtPath(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

}  // namespace

NoteFileWatcher::NoteFileWatcher(std::filesystem::path dataFolder, QObject *parent)
    : QObject(parent), m_folder(std::move(dataFolder))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &NoteFileWatcher::check);
    const auto changed = [this] { m_settle.start(); };
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
}

std::filesystem::path NoteFileWatcher::notePath() const
{
    return m_folder / noteFileName(m_slot);
}

void NoteFileWatcher::follow(NoteSlot slot)
{
    m_slot = isNoteSlot(slot) ? slot : 0;
    m_known = m_slot ? readFileBytes(notePath(), kNoteFileSizeLimit) : std::nullopt;
    watchPaths();
}

void NoteFileWatcher::knowWritten(const std::string &bytes)
{
    m_known = bytes;
    watchPaths();
}

// The file watch catches a save in place; a file replaced by rename drops out of the
// watch, so it is added again after each change, and the folder catches the rename.
void NoteFileWatcher::watchPaths()
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_slot) {
        if (!m_watcher.directories().isEmpty())
            m_watcher.removePaths(m_watcher.directories());
        return;
    }
    if (m_watcher.directories().isEmpty())
        m_watcher.addPath(qtPath(m_folder));
    std::error_code error;
    if (std::filesystem::exists(notePath(), error))
        m_watcher.addPath(qtPath(notePath()));
}

void NoteFileWatcher::check()
{
    if (!m_slot)
        return;
    watchPaths();
    std::optional<std::string> now = readFileBytes(notePath(), kNoteFileSizeLimit);
    // A note file that went away is no new note to show.
    if (!now || now == m_known)
        return;
    m_known = std::move(now);
    Q_EMIT savedElsewhere(m_slot);
}

}  // namespace kivora

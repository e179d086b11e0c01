/*
 * Settles by a lock file which start is the running instance. The one that gets the lock records
 * its display and opens the channel, whose messages come out as signals. A later start builds the
 * same base path from the same name and folder, and through it reads that display and sends its
 * message.
 */
#include "platform/window/singleinstance.h"
#include "platform/window/singleinstancechannel.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace kivora {
namespace {

const QByteArray kActivate = QByteArrayLiteral("activate");
const QByteArray kNotePrefix = QByteArrayLiteral("note ");

QString userFolder(const QString &folder)
{
    if (!folder.isEmpty())
        return folder;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace

SingleInstance::SingleInstance(const QString &programName, const QString &folder)
{
    const QString base = userFolder(folder);
    QDir().mkpath(base);
    m_base = QDir(base).filePath(programName);
    m_lock = std::make_unique<QLockFile>(m_base + QLatin1String(".lock"));
    m_lock->setStaleLockTime(0);  // only a dead owner makes the lock stale
}

SingleInstance::~SingleInstance()
{
    // The channel and the display file go while the lock is still held; after the unlock a new
    // instance may have put its own at the same paths, and these lines would take them away.
    m_channel.reset();
    if (m_primary) {
        QFile::remove(displayFile());
        m_lock->unlock();
    }
}

bool SingleInstance::anotherInstanceRunning()
{
    if (m_primary)
        return false;
    // Zero means no waiting. Only a lock held by someone else counts as another instance; on other
    // errors, such as a folder that can't be written, this one goes on without lock or channel.
    if (!m_lock->tryLock(0))
        return m_lock->error() == QLockFile::LockFailedError;
    m_primary = true;
    recordDisplay();  // replaces one left by a crashed instance
    m_channel = std::make_unique<Channel>(m_base, [this](const QByteArray &message) { onMessage(message); });
    return false;
}

QString SingleInstance::displayFile() const
{
    return m_base + QLatin1String(".display");
}

void SingleInstance::setDisplay(const QString &display)
{
    m_display = display;
}

void SingleInstance::recordDisplay() const
{
    // Written whole or not at all: a later start never reads half a name.
    QSaveFile file(displayFile());
    if (file.open(QIODevice::WriteOnly) && file.write(m_display.toUtf8()) >= 0)
        file.commit();
}

QString SingleInstance::runningInstanceDisplay() const
{
    QFile file(displayFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(256));
}

bool SingleInstance::activateRunningInstance() const
{
    return Channel::send(m_base, kActivate);
}

bool SingleInstance::handOverNote(int slot) const
{
    // Slot 3 travels as "note 3"; onMessage cuts the five bytes of the prefix and reads the 3
    // back.
    return Channel::send(m_base, kNotePrefix + QByteArray::number(slot));
}

// "activate", or "note " and the slot.
void SingleInstance::onMessage(const QByteArray &message)
{
    // Other messages are dropped; a slot that is not a number arrives as 0.
    if (message == kActivate)
        Q_EMIT activationRequested();
    else if (message.startsWith(kNotePrefix))
        Q_EMIT noteHandedOver(message.mid(kNotePrefix.size()).toInt());
}

}  // namespace kivora

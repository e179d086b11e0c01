#include "platform/window/singleinstance.h"

#include "core/files/instancename.h"
#include "platform/window/privatefolder.h"
#include "platform/window/singleinstancechannel.h"
#include "platform/window/singleinstancelock.h"

#include <QFile>
#include <QSaveFile>

namespace kivora {
namespace {

const QByteArray kActivate = QByteArrayLiteral("activate");
const QByteArray kNotePrefix = QByteArrayLiteral("note ");

}  // namespace

SingleInstance::SingleInstance(const QString &programName, const std::filesystem::path &dataFolder,
                               const std::filesystem::path &place)
{
    const std::filesystem::path folder = place.empty() ? PrivateFolder::forThisUser() : place;
    // No folder that is the user's alone: running alone is better than a lock or a
    // channel that another user could hold or plant.
    if (folder.empty() || !PrivateFolder::make(folder))
        return;
    const std::filesystem::path base = folder / instanceName(programName.toStdString(), PrivateFolder::oneSpelling(dataFolder));
    m_base = QString::fromStdU16String(base.u16string());
    m_lock = std::make_unique<Lock>(m_base);
}

SingleInstance::~SingleInstance()
{
    m_channel.reset();
    if (m_primary)
        QFile::remove(displayFile());
    m_lock.reset();
}

bool SingleInstance::anotherInstanceRunning()
{
    if (m_primary || !m_lock)
        return false;
    switch (m_lock->take()) {
    case Lock::Outcome::HeldByAnother:
        return true;
    case Lock::Outcome::Unavailable:
        m_lock.reset();  // alone, as without a safe folder
        m_base.clear();
        return false;
    case Lock::Outcome::Taken:
        break;
    }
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
    if (m_base.isEmpty())
        return {};
    QFile file(displayFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(256));
}

bool SingleInstance::activateRunningInstance() const
{
    return !m_base.isEmpty() && Channel::send(m_base, kActivate);
}

bool SingleInstance::handOverNote(int slot) const
{
    return !m_base.isEmpty() && Channel::send(m_base, kNotePrefix + QByteArray::number(slot));
}

// "activate", or "note " and the slot.
void SingleInstance::onMessage(const QByteArray &message)
{
    if (message == kActivate)
        Q_EMIT activationRequested();
    else if (message.startsWith(kNotePrefix))
        Q_EMIT noteHandedOver(message.mid(kNotePrefix.size()).toInt());
}

}  // namespace kivora

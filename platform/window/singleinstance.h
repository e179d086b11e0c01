#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;

namespace kivora {

// One running instance per program and user: the first instance holds a lock file in the
// user's runtime folder and listens for a word from later starts; a later start finds the
// lock taken and can ask the running instance to come to the front, or to show a note
// the later start was asked to show. A lock left by a crashed instance is taken over.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `folder` holds the lock and the channel; by default the user's runtime folder.
    explicit SingleInstance(const QString &programName, const QString &folder = {});
    ~SingleInstance() override;

    // Takes the lock when it is free. True when another live instance holds it.
    bool anotherInstanceRunning();
    // Where this instance shows its windows (its display); set before
    // `anotherInstanceRunning`, the instance that takes the lock records it for later starts
    // before it listens, so a later start that reaches it always knows its display.
    void setDisplay(const QString &display);
    // The display the running instance recorded; empty when it named none.
    QString runningInstanceDisplay() const;
    // Asks the running instance to show itself; true when it was reached.
    bool activateRunningInstance() const;
    // Asks the running instance to show the note and come to the front; true when it
    // was reached.
    bool handOverNote(int slot) const;

Q_SIGNALS:
    void activationRequested();
    void noteHandedOver(int slot);

private:
    // The per-OS channel between a later start and the running instance.
    class Channel;
    void onMessage(const QByteArray &message);
    QString displayFile() const;
    void recordDisplay() const;

    QString m_base;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<Channel> m_channel;
    QString m_display;
    bool m_primary = false;
};

}  // namespace kivora

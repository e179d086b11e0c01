#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>

namespace kivora {

// One running instance per program, user and data folder: the first instance holds a lock
// in the user's private folder and listens for a word from later starts; a later start
// finds the lock taken and can ask the running instance to come to the front, or to show
// a note the later start was asked to show. A crashed instance's lock is free again.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `place` holds the lock and the channel; by default the user's private folder. Where
    // no safe place can be had this instance runs alone: it finds no other and listens to
    // none, so that nobody else's folder can keep the user from the program.
    SingleInstance(const QString &programName, const std::filesystem::path &dataFolder,
                   const std::filesystem::path &place = {});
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
    // The per-OS lock the running instance holds, and the channel between a later start
    // and it.
    class Lock;
    class Channel;
    void onMessage(const QByteArray &message);
    QString displayFile() const;
    void recordDisplay() const;

    QString m_base;  // the place and the instance's name; empty when alone
    std::unique_ptr<Lock> m_lock;
    std::unique_ptr<Channel> m_channel;
    QString m_display;
    bool m_primary = false;
};

}  // namespace kivora

#pragma once

#include <QObject>

namespace kivora {

// Turns a request to end the process (SIGTERM, as a desktop or `kill` sends it) into a
// signal on the user-interface thread, so the program can end in order.
class TerminationWatch : public QObject {
    Q_OBJECT

public:
    explicit TerminationWatch(QObject *parent = nullptr);

Q_SIGNALS:
    void terminationRequested();
};

}  // namespace kivora

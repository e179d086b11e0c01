#pragma once

#include <QString>
#include <QStringList>

namespace kivora {

// A program and its arguments, each argument passed on as it is: no shell, no splitting
// on blanks.
struct ProgramCall {
    QString program;
    QStringList arguments;

    bool operator==(const ProgramCall &) const = default;
};

// Starts programs as new processes without waiting for them.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    virtual bool start(const ProgramCall &call) = 0;
};

}  // namespace kivora

#pragma once

#include <QByteArray>

#include <vector>

namespace kivora {

// Cuts a byte stream into the messages it carries, one a line: a read can bring several
// messages, or a message's beginning whose end comes with the next read.
class LineFramer {
public:
    // The messages completed by `bytes`, without their line breaks, in order.
    std::vector<QByteArray> take(const QByteArray &bytes);

private:
    QByteArray m_tail;
};

}  // namespace kivora

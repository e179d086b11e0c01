#include "platform/window/lineframer.h"

namespace kivora {
namespace {

// Messages are a few bytes; a longer unfinished line is no message of ours.
constexpr qsizetype kLongestMessage = 4096;

}  // namespace

std::vector<QByteArray> LineFramer::take(const QByteArray &bytes)
{
    m_tail += bytes;
    std::vector<QByteArray> messages;
    qsizetype start = 0;
    for (qsizetype end = m_tail.indexOf('\n'); end >= 0; end = m_tail.indexOf('\n', start)) {
        messages.push_back(m_tail.mid(start, end - start));
        start = end + 1;
    }
    m_tail.remove(0, start);
    if (m_tail.size() > kLongestMessage)
        m_tail.clear();
    return messages;
}

}  // namespace kivora

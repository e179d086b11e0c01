#pragma once

namespace kivora {

// Asks Qt to send a window's repaints over the X connection itself rather than through
// X shared memory. With shared memory every repaint first waits for the X server to
// answer that it is done with the previous one, so a label repainted each second wakes
// the program three times instead of once. The choice is read when the application is
// created; the request leaves the environment again afterwards, so programs started
// later choose for themselves. A choice the user made in the environment is kept.
class PlainXPainting
{
public:
    PlainXPainting();
    ~PlainXPainting();
    PlainXPainting(const PlainXPainting &) = delete;
    PlainXPainting &operator=(const PlainXPainting &) = delete;

    // Once the application exists: takes our request back out of the environment.
    void release();

    static const char *environmentName();

private:
    bool m_requested = false;
};

}  // namespace kivora

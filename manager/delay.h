#pragma once

namespace kivora {

class Clock;

}  // namespace kivora

namespace kivora::manager {


// True when strictly more than `seconds` have passed from `start` to `now`, both in
// seconds since midnight; a `now` below `start` lies after the next midnight.
bool waitIsOver(double start, double now, double seconds);

// Returns when strictly more than `seconds` have passed on the clock, handling window
// events meanwhile. It sleeps between events instead of polling the clock.
void delay(float seconds, const Clock &clock);

}  // namespace kivora::manager

#pragma once

namespace kivora::notewindow {

class Form1;

// Names and descriptions a screen reader gives the note window's controls, in Chinese:
// the captions 1, 2, 3 and the pin say nothing of what they do.
void nameForScreenReaders(Form1 &form);

}  // namespace kivora::notewindow

#pragma once

namespace kivora::manager {

class Form1;
class Form2;
class Form4;
class Form5;

// Names and descriptions a screen reader gives the manager's controls, in Chinese, one
// function a window: boxes and lists have no caption of their own, and a few captions
// ("时", "分") say little out of their place.
void nameForScreenReaders(Form1 &form);
void nameForScreenReaders(Form2 &form);
void nameForScreenReaders(Form4 &form);
void nameForScreenReaders(Form5 &form);

}  // namespace kivora::manager

#pragma once

#include <filesystem>
#include <memory>

namespace kivora {

// Plays a sound file without making the caller wait: the call returns at once, and a
// machine without a working audio device stays silent instead of hanging.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const std::filesystem::path &soundFile) = 0;
};

// The desktop's own way of playing an event sound.
std::unique_ptr<SoundPlayer> makeSystemSoundPlayer();

}  // namespace kivora

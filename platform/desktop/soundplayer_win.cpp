#include "platform/desktop/soundplayer.h"

#include <windows.h>
#include <mmsystem.h>

namespace kivora {
namespace {

class PlaySoundPlayer final : public SoundPlayer {
public:
    void play(const std::filesystem::path &soundFile) override
    {
        // Asynchronous, by file name only, and silent when the file is missing.
        PlaySoundW(soundFile.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    }
};

}  // namespace

std::unique_ptr<SoundPlayer> makeSystemSoundPlayer()
{
    return std::make_unique<PlaySoundPlayer>();
}

}  // namespace kivora

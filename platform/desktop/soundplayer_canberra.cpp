#include "platform/desktop/soundplayer.h"

#include <canberra.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace kivora {
namespace {

// libcanberra plays asynchronously once it has a connection to the sound system, but
// opening that connection can take long (or never end) on a machine whose sound server
// is missing or stuck. The connection is therefore made, and each sound started, on a
// thread of its own that nobody waits for.
class CanberraSoundPlayer final : public SoundPlayer {
public:
    void play(const std::filesystem::path &soundFile) override
    {
        auto shared = m_shared;
        if (shared->starting.exchange(true))
            return;  // the previous sound is still being started: one ring is enough
        std::thread([shared, file = soundFile.string()] {
            shared->start(file);
            shared->starting = false;
        }).detach();
    }

private:
    struct Shared {
        std::atomic<bool> starting{false};
        std::mutex mutex;
        ca_context *context = nullptr;

        void start(const std::string &file)
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!context && ca_context_create(&context) != CA_SUCCESS) {
                context = nullptr;
                return;
            }
            ca_context_play(context, 0, CA_PROP_MEDIA_FILENAME, file.c_str(),
                            CA_PROP_EVENT_DESCRIPTION, "Kivora reminder", CA_PROP_CANBERRA_CACHE_CONTROL,
                            "never", nullptr);
        }
    };

    // Kept alive by the threads too, and never torn down while one may still use it.
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

}  // namespace

std::unique_ptr<SoundPlayer> makeSystemSoundPlayer()
{
    return std::make_unique<CanberraSoundPlayer>();
}

}  // namespace kivora

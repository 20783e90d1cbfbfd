/*
 * Stands in for ALSA's snd_pcm_writei: writes go to the real function until one is refused, and
 * from then on every write is reported as wholly taken without reaching the device. The first
 * refusal is stored atomically for the game's thread, where drop_failed_sound_device acts on it
 * once.
 */
#include "audio/sound_device_watch.h"

#include <allegro.h>
#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cerrno>

#include "audio/music_player.h"
#include "audio/sound_trouble.h"

namespace {

std::atomic<int> first_failure{0};
bool dropped = false;

using write_function = snd_pcm_sframes_t (*)(snd_pcm_t*, const void*, snd_pcm_uframes_t);

write_function alsa_writei()
{
    // RTLD_NEXT finds the next definition after this program's, ALSA's own; the static looks it up
    // on the first write only.
    static const auto real = reinterpret_cast<write_function>(dlsym(RTLD_NEXT, "snd_pcm_writei"));
    return real;
}

// Allegro's driver tries again after -EAGAIN and recovers from an underrun (-EPIPE) itself;
// anything else it cannot get past.
bool device_refused(snd_pcm_sframes_t result)
{
    return result < 0 && result != -EAGAIN && result != -EPIPE;
}

}  // namespace

// Runs on Allegro's background thread.
extern "C" snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t* pcm, const void* buffer,
                                            snd_pcm_uframes_t size)
{
    // Returning the full size tells the driver the write went through, so it neither retries nor
    // prints.
    if (first_failure.load(std::memory_order_relaxed) != 0)
        return static_cast<snd_pcm_sframes_t>(size);
    const write_function write = alsa_writei();
    // Finding no real function counts as a refusal, with -ENOSYS.
    const snd_pcm_sframes_t result = write ? write(pcm, buffer, size) : -ENOSYS;
    if (!device_refused(result))
        return result;
    first_failure.store(static_cast<int>(result));
    return static_cast<snd_pcm_sframes_t>(size);
}

int sound_device_failure()
{
    return first_failure.load();
}

void drop_failed_sound_device()
{
    const int failure = sound_device_failure();
    if (failure == 0 || dropped)
        return;
    // Set before acting, so later passes return at once.
    dropped = true;
    tell_sound_device_failed(snd_strerror(failure));
    // The music leaves its voice while Allegro's sound driver is still installed.
    music_leave_device();
    remove_sound();
}

bool sound_device_dropped()
{
    return dropped;
}

/*
 * Points ALSA's default device at a file through a config written in a fresh temporary folder, and
 * removes what it made when destroyed. The environment variable must be set before Allegro's sound
 * threads start.
 */
#include "audio/file_sound_device.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

file_sound_device::file_sound_device(const std::string& target)
{
    char folder[] = "/tmp/quindle-sound-XXXXXX";
    // On failure folder_ stays empty, so ok() is false and the destructor removes nothing.
    if (!mkdtemp(folder))
        return;
    folder_ = folder;
    config_ = folder_ + "/asound.conf";
    capturing_ = target.empty();
    written_ = capturing_ ? folder_ + "/capture.raw" : target;
    std::ofstream(config_) << "pcm.!default { type file; slave.pcm \"null\"; file \"" << written_
                           << "\"; format \"raw\" }\n";
    // Set before the sound's threads start.
    // NOLINTNEXTLINE(concurrency-mt-unsafe)
    setenv("ALSA_CONFIG_PATH", ("/usr/share/alsa/alsa.conf:" + config_).c_str(), 1);
}

file_sound_device::~file_sound_device()
{
    if (!ok())
        return;
    // A caller's target such as /dev/full is never removed, only the capture file made here.
    if (capturing_)
        std::remove(written_.c_str());
    std::remove(config_.c_str());
    rmdir(folder_.c_str());
}

bool start_allegro_with_timer()
{
    if (allegro_init() != 0) {
        std::fprintf(stderr, "no display: run under xvfb-run -a\n");
        return false;
    }
    install_timer();
    return true;
}

// The sound device of the audio tests: ALSA's file device, writing what Allegro plays into a
// file (or any path, such as /dev/full), set up in a folder of its own before Allegro starts.
#pragma once

#include <string>

class file_sound_device {
public:
    // Makes the folder and points ALSA's default device at `target`, or at a capture file in
    // the folder when `target` is empty. `ok()` says whether it could.
    explicit file_sound_device(const std::string& target = {});
    ~file_sound_device();
    file_sound_device(const file_sound_device&) = delete;
    file_sound_device& operator=(const file_sound_device&) = delete;

    bool ok() const { return !folder_.empty(); }
    // Where the device writes.
    const std::string& written() const { return written_; }

private:
    std::string folder_;
    std::string config_;
    std::string written_;
    bool capturing_ = false;
};

// Starts Allegro under the X display the test runs in (xvfb-run -a) with its timer; says so
// and returns false without one.
bool start_allegro_with_timer();

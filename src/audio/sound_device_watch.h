// A sound device that stops taking what is written to it (full, unplugged, failing).
//
// Allegro's ALSA driver writes to the device from Allegro's background thread, prints a line
// for every write the device refuses (some 17 a second), and goes on writing; nothing tells it
// to stop. So the game watches the writes themselves: the driver's calls of ALSA's
// snd_pcm_writei come here first (this program defines the function; the driver, loaded at
// run time, finds it before ALSA's own). From the first refused write on, the writes are
// dropped unseen by the driver, which therefore prints nothing; the game's own thread then
// says so once, lets the music go on silent and removes the sound driver.
#pragma once

// The error of the first write the device refused (a negative ALSA error), or 0.
int sound_device_failure();

// Called from the game's thread once a pass of every loop: after a failure, says so once,
// moves the music onto the clock and removes Allegro's sound driver.
void drop_failed_sound_device();

// Whether the sound driver has been removed: the sound seam then plays nothing.
bool sound_device_dropped();

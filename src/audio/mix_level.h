// How loud Allegro's mixer plays each voice. The game plays one tune and a few effects at once,
// all centred; the library's default halves every centred voice to leave room for many.
#pragma once

// A centred voice at volume 255 reaches the device at its own level (the master volume still
// applies). Must come before install_sound: the mixer takes its scale when it starts.
void use_full_mix_level();

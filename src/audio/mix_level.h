// How loud Allegro's mixer plays each voice. The game plays one tune and a few effects at once,
// all centred; the library's default halves every centred voice to leave room for many.
#pragma once

// The tunes are written with headroom for the effects and the thunder over them; rendered
// this much louder (in thousandths of a bel: 3.5 dB), a minute of each level's play meters
// about -18 LUFS at the device, a level commonly played at on laptops, without clipping.
constexpr int TUNE_GAIN_MILLIBEL = 350;

// A centred voice at volume 255 reaches the device at its own level (the master volume still
// applies). Must come before install_sound: the mixer takes its scale when it starts.
void use_full_mix_level();
